#pragma once
// Every file the program reads (preferences, the leaderboard, assets,
// settings, scripts, the level checker's input) is read here, so a folder, a
// device or a disk error where a file should be gives a reason instead of an
// exception: the caller decides what to carry on with.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class FileReader {
public:
    struct Result {
        // The whole file, bytes as they are; nullopt when it could not be read.
        std::optional<std::string> text;
        // Nothing at the path (or a link to nothing); not an error for files
        // that start out missing.
        bool missing = false;
        // Why it could not be read ("is a folder", "Input/output error"), else empty.
        std::string error;
    };

    // Only regular files are read: a folder, a pipe or a device where a file
    // should be is refused at once, so nothing blocks waiting for a writer.
    static Result read(const std::filesystem::path& file);
};

}  // namespace engine

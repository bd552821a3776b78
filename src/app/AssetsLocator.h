#pragma once
// Where the game's assets are when --assets does not say: beside the program
// (a build tree: build/onestroke and build/assets), in the share folder next to
// the program's bin folder (an installed copy, wherever it was installed to),
// or in the folder the build was configured to install to. A folder counts
// only if it holds settings.json, so an unrelated "assets" folder is passed by.
#include <filesystem>
#include <optional>
#include <vector>

namespace app {

class AssetsLocator {
public:
    // The candidates for a program in `programDir`, in the order they are tried.
    static std::vector<std::filesystem::path> candidates(const std::filesystem::path& programDir);
    // The first candidate that is an assets folder.
    static std::optional<std::filesystem::path> find(const std::vector<std::filesystem::path>& candidates);
    // The folder of the running program, when the system can tell.
    static std::optional<std::filesystem::path> programDir();
};

}  // namespace app

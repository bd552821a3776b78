#pragma once
// Files that must never be left half written (preferences, the leaderboard):
// the new text goes to a temporary file beside the old one, is synced to disk
// and then renamed over it, so a write cut short leaves the previous file
// whole. A file that cannot be read is moved aside, never deleted, so the
// player's data can still be rescued by hand.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class AtomicFile {
public:
    // Nullopt on success, else why it failed (the old file is untouched).
    static std::optional<std::string> write(const std::filesystem::path& file, const std::string& text);
    // The temporary file of `file`, which only an interrupted write leaves behind.
    static std::filesystem::path tempPath(const std::filesystem::path& file);
    // Renames `file` to the first free `file.bad-N`: the new name, or why it
    // could not be moved.
    static std::variant<std::filesystem::path, std::string> moveAside(const std::filesystem::path& file);
};

}  // namespace engine

#pragma once
// Files that must never be left half written (preferences, the leaderboard):
// the new text goes to a temporary file beside the old one, is synced to disk
// and then renamed over it, so a write cut short leaves the previous file
// whole. The temporary file's name is the writing process's own
// (file.tmp-<pid>-<n>), so two copies of the game sharing a data folder never
// write into each other's. A file that cannot be read is moved aside, never deleted, so the
// player's data can still be rescued by hand. A symbolic link is written
// through: the file it points to, found as the kernel finds it, is replaced
// in that file's own folder, and the link stays. The new file keeps the mode
// and, where the system allows, the owner and group of the one it replaces. Something that is not a regular file (a device, a pipe) is
// written straight into, since it cannot be replaced.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class AtomicFile {
public:
    // Who may read the file: everyone (preferences), or its owner alone
    // (secrets such as a sign-in token).
    enum class Access { Shared, OwnerOnly };
    // Nullopt on success, else why it failed (the old file is untouched).
    static std::optional<std::string> write(const std::filesystem::path& file, const std::string& text,
                                            Access access = Access::Shared);
    // The file a write of `file` replaces: `file` with its links followed,
    // each relative one from the real folder its link sits in.
    static std::filesystem::path target(const std::filesystem::path& file);
    // Removes the temporary files of `file` that interrupted writes left
    // behind: those of processes that are gone, and the unnumbered one of
    // older builds. A running copy's write in progress is left alone, and so
    // is anything of such a name that is not a plain file. What was removed,
    // and a line for each one that was left or could not be removed.
    struct Cleanup {
        std::vector<std::filesystem::path> removed;
        std::vector<std::string> messages;
    };
    static Cleanup removeAbandoned(const std::filesystem::path& file);
    // Renames `file` to the first free `file.bad-N`: the new name, or why it
    // could not be moved.
    static std::variant<std::filesystem::path, std::string> moveAside(const std::filesystem::path& file);

    // Runs after every file a write put in place or a move set aside, with
    // its path, for a data folder in a store that must be told of changes
    // (the browser's IndexedDB). One for the process, set before the first
    // write; empty, nothing runs.
    using AfterChange = std::function<void(const std::filesystem::path&)>;
    static void setAfterChange(AfterChange hook);
};

}  // namespace engine

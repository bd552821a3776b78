#pragma once
// One game per data folder. Each copy rewrites the whole preferences and
// leaderboard files from its own memory, so a second copy on the same folder
// would quietly undo the first one's wins when it exits. The first copy holds
// an advisory lock on DATA/onestroke.lock (with its process id inside, for
// the message); the system drops the lock when the process ends in any way,
// so a crashed or killed game never leaves the folder locked. A folder the
// game may not write to is guarded all the same: the lock file is locked
// opened for reading, or, where there is none, the folder itself, so that two
// copies on a read-only folder do not both run.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace app {

class DataDirLock {
public:
    static constexpr const char* kFileName = "onestroke.lock";

    // Another running copy holds the folder.
    struct Busy {
        std::optional<long> pid;  // as it wrote it, when it could be read
    };
    // The lock could not be taken at all: why.
    using Failure = std::string;

    // Takes `dataDir` for this process. A copy that finds it Busy must leave
    // every file there as it is.
    // `room`: the bytes a save of the folder's files takes; a folder without
    // them counts as one that cannot be written to.
    static std::variant<DataDirLock, Busy, Failure> take(const std::filesystem::path& dataDir, std::uintmax_t room = 0);

    // Why nothing can be written in the folder (read-only, not ours); none
    // when it can.
    const std::optional<std::string>& unwritable() const { return unwritable_; }

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&&) = delete;
    DataDirLock(const DataDirLock&) = delete;
    ~DataDirLock();

private:
    DataDirLock(int fd, std::optional<std::string> unwritable) : fd_(fd), unwritable_(std::move(unwritable)) {}
    int fd_ = -1;
    std::optional<std::string> unwritable_;
};

}  // namespace app

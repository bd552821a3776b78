#include "app/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "engine/FileReader.h"

namespace app {

std::variant<DataDirLock, DataDirLock::Busy, DataDirLock::Failure> DataDirLock::take(
    const std::filesystem::path& dataDir, std::uintmax_t room) {
    const std::filesystem::path file = dataDir / kFileName;
    // No O_TRUNC: a copy that finds the folder busy must not touch the
    // holder's process id.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    std::optional<std::string> unwritable;
    if (fd < 0) {
        // A lock needs no write access: the file that is there, else the
        // folder, guards it as well, and every copy on a folder it cannot
        // write to comes to the same one.
        const std::string why = "cannot open " + file.string() + ": " + std::strerror(errno);
        // A lock file that alone is read-only says nothing of the folder.
        if (::access(dataDir.c_str(), W_OK) != 0) unwritable = std::strerror(errno);
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) fd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return why + ", nor the folder: " + std::strerror(errno);
    }
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) return "cannot lock " + file.string() + ": " + std::strerror(error);
        Busy busy;
        const std::string text = engine::FileReader::read(file).text.value_or("");
        long pid = 0;
        if (std::from_chars(text.data(), text.data() + text.size(), pid).ec == std::errc() && pid > 0) busy.pid = pid;
        return busy;
    }
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR) {
        // A full disk (or a quota, or a size limit) takes a save as surely as
        // a read-only folder: the room a save needs is asked for here, on the
        // lock file, and given back at once.
        if (room > 0) {
            const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(room));
            // A file system that cannot reserve space says nothing of its room.
            if (error != 0 && error != EOPNOTSUPP && error != EINVAL && error != ENOSYS) {
                unwritable = "no room for " + std::to_string(room) + " bytes: " + std::strerror(error);
            }
        }
        const std::string pid = std::to_string(::getpid()) + "\n";
        // The process id is only for the other copy's message; the lock is
        // what counts, so a failure to note it changes nothing.
        [[maybe_unused]] const bool noted =
            ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    }
    return DataDirLock(fd, std::move(unwritable));
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), unwritable_(std::move(other.unwritable_)) {}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace app

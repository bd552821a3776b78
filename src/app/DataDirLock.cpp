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
    const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
    // No O_TRUNC: a copy that finds the folder busy must not touch the
    // holder's process id.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return "cannot open " + file.string() + ": " + std::strerror(errno);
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
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The process id is only for the other copy's message; the lock is what
    // counts, so a failure to note it changes nothing.
    [[maybe_unused]] const bool noted =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    return DataDirLock(fd);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace app

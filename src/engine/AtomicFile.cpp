#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

constexpr std::string_view kTempMark = ".tmp";

std::filesystem::path tempPath(const std::filesystem::path& file, long n) {
    return withSuffix(file, std::string(kTempMark) + "-" + std::to_string(::getpid()) + "-" + std::to_string(n));
}

// Whether `candidate` is a temporary file of `file` whose write will never
// finish: one without a process id (older builds), or one whose process is gone.
bool abandonedTemp(const std::filesystem::path& file, const std::filesystem::path& candidate) {
    const std::string prefix = file.filename().string() + std::string(kTempMark);
    const std::string name = candidate.filename().string();
    if (name.rfind(prefix, 0) != 0) {
        return false;
    }
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest.empty()) {
        return true;
    }
    long pid = 0;
    if (rest.front() != '-' ||
        std::from_chars(rest.data() + 1, rest.data() + rest.size(), pid).ec != std::errc() || pid <= 0) {
        return false;  // not one of ours
    }
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string systemError(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing already
// written, so it is not reported.
void syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A pipe or a device cannot be replaced by a rename, and should not be:
// what is written goes straight into it, failures and all.
std::optional<std::string> writeInPlace(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return systemError("cannot open", file);
    }
    bool written = writeAll(fd, text);
    std::string failure = written ? std::string() : systemError("cannot write", file);
    if (::close(fd) != 0 && written) {
        failure = systemError("cannot write", file);
    }
    return failure.empty() ? std::nullopt : std::optional<std::string>(failure);
}

bool isOtherThanRegularFile(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace

namespace {

AtomicFile::AfterChange& afterChange() {
    static AtomicFile::AfterChange hook;
    return hook;
}

// Passes a write's outcome on, telling the hook of a success.
std::optional<std::string> changed(const std::filesystem::path& file, std::optional<std::string> failure) {
    if (!failure && afterChange()) afterChange()(file);
    return failure;
}

}  // namespace

void AtomicFile::setAfterChange(AfterChange hook) { afterChange() = std::move(hook); }

std::filesystem::path AtomicFile::target(const std::filesystem::path& file) {
    std::filesystem::path at = file;
    std::error_code ec;
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(at, ec); ++hops) {
        const std::filesystem::path link = std::filesystem::read_symlink(at, ec);
        if (ec) {
            break;
        }
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return at.lexically_normal();
}

std::vector<std::filesystem::path> AtomicFile::removeAbandoned(const std::filesystem::path& linkOrFile) {
    std::error_code ec;
    const std::filesystem::path file = target(linkOrFile);
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    std::vector<std::filesystem::path> abandoned;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (abandonedTemp(file, entry.path())) {
            abandoned.push_back(entry.path());
        }
    }
    for (const auto& temp : abandoned) {
        std::filesystem::remove(temp, ec);
    }
    return abandoned;
}

std::optional<std::string> AtomicFile::write(const std::filesystem::path& linkOrFile, const std::string& text,
                                             Access access) {
    const std::filesystem::path file = target(linkOrFile);
    if (isOtherThanRegularFile(file)) {
        return changed(file, writeInPlace(file, text));
    }
    std::filesystem::path dir = file.parent_path();
    std::error_code ec;
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
    }
    static std::atomic<long> writes = 0;
    std::filesystem::path temp;
    int fd = -1;
    do {
        temp = tempPath(file, ++writes);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access == Access::OwnerOnly ? 0600 : 0644);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        return systemError("cannot create", temp);
    }
    // Before a byte of a secret is in it; the mode given to open is only
    // what the umask lets through, and never more than asked.
    bool written = (access == Access::Shared || ::fchmod(fd, 0600) == 0) && writeAll(fd, text) && ::fsync(fd) == 0;
    std::string failure = written ? std::string() : systemError("cannot write", temp);
    if (::close(fd) != 0 && written) {
        written = false;
        failure = systemError("cannot write", temp);
    }
    if (written && std::rename(temp.c_str(), file.c_str()) != 0) {
        written = false;
        failure = systemError("cannot rename over", file);
    }
    if (!written) {
        std::filesystem::remove(temp, ec);
        return failure;
    }
    syncDirectory(dir);
    return changed(file, std::nullopt);
}

std::variant<std::filesystem::path, std::string> AtomicFile::moveAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = withSuffix(file, ".bad-" + std::to_string(n));
        if (!std::filesystem::exists(aside, ec)) {
            break;
        }
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        return "could not be moved to " + aside.string() + " (" + ec.message() + ")";
    }
    changed(aside, std::nullopt);
    return aside;
}

}  // namespace engine

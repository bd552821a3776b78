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
    // For "save.json", the name "save.json.tmp" counts as abandoned, "save.json.tmp-412-3" depends
    // on process 412, and "save.json.tmpx" is left alone.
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
    // Parsing stops at the first non-digit, so the counter after the process id is ignored.
    if (rest.front() != '-' ||
        std::from_chars(rest.data() + 1, rest.data() + rest.size(), pid).ec != std::errc() || pid <= 0) {
        return false;  // not one of ours
    }
    // Signal 0 delivers nothing and only probes. A process owned by another user fails with EPERM,
    // which still means it is alive, so only ESRCH counts as gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Reads errno, so it must run before any other call that could overwrite it.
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
        // A write may accept only part of the data; the next round continues from there.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing already
// written, so it is not reported.
void syncDirectory(const std::filesystem::path& dir) {
    // A bare file name has an empty parent path, which stands for the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A pipe or a device cannot be replaced by a rename, and should not be:
// what is written goes straight into it, failures and all.
std::optional<std::string> writeInPlace(const std::filesystem::path& file, const std::string& text) {
    // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of hanging the
    // game.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return systemError("cannot open", file);
    }
    bool written = writeAll(fd, text);
    std::string failure = written ? std::string() : systemError("cannot write", file);
    // A close error is reported only when the write succeeded, so the first failure is the one
    // kept.
    if (::close(fd) != 0 && written) {
        failure = systemError("cannot write", file);
    }
    return failure.empty() ? std::nullopt : std::optional<std::string>(failure);
}

// The new file takes the place of the old one in every way a player set up:
// a file kept private (600) must not come back readable by all, and one a
// shared group may write keeps its group. The owner can only be kept where
// the system allows it (a game run by its owner changes nothing there).
void keepAccessOf(const std::filesystem::path& file, int fd) {
    struct stat old {};
    if (::stat(file.c_str(), &old) != 0) {
        return;
    }
    // Apart: a group this process may give survives an owner it may not.
    [[maybe_unused]] const int owner = ::fchown(fd, old.st_uid, static_cast<gid_t>(-1));
    [[maybe_unused]] const int group = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    [[maybe_unused]] const int mode = ::fchmod(fd, old.st_mode & 07777);
}

// A path that does not exist gives false, so a new file takes the temporary-file route.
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
    namespace fs = std::filesystem;
    std::error_code ec;
    // The kernel reads a relative link from the folder the link really sits
    // in, after that folder's own links: "../saves" beside a link to a folder
    // is beside the folder it points to, not beside the link's name. So each
    // step starts from the real folder, and a name is never tidied by its
    // text alone (a/link/.. is not a).
    const auto realFolder = [&](const fs::path& at) {
        const fs::path folder = at.parent_path().empty() ? fs::path(".") : at.parent_path();
        fs::path real = fs::weakly_canonical(folder, ec);
        return ec ? folder : real;
    };
    fs::path at = realFolder(file) / file.filename();
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40 && fs::is_symlink(at, ec); ++hops) {
        const fs::path link = fs::read_symlink(at, ec);
        if (ec) {
            break;
        }
        const fs::path next = link.is_absolute() ? link : at.parent_path() / link;
        at = realFolder(next) / next.filename();
    }
    return at;
}

AtomicFile::Cleanup AtomicFile::removeAbandoned(const std::filesystem::path& linkOrFile) {
    std::error_code ec;
    const std::filesystem::path file = target(linkOrFile);
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    Cleanup cleanup;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!abandonedTemp(file, entry.path())) {
            continue;
        }
        // A write only ever leaves a plain file; anything else of that name
        // (a folder, a link) was put there by someone else and stays.
        std::error_code kind;
        if (!entry.is_regular_file(kind) || entry.is_symlink(kind)) {
            cleanup.messages.push_back("left " + entry.path().string() +
                                       " in place: it is named like an unfinished write but is not a plain file");
            continue;
        }
        std::error_code removal;
        if (std::filesystem::remove(entry.path(), removal)) {
            cleanup.removed.push_back(entry.path());
        } else {
            cleanup.messages.push_back("could not remove the unfinished write " + entry.path().string() + " (" +
                                       (removal ? removal.message() : std::string("it is gone")) + ")");
        }
    }
    return cleanup;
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
    keepAccessOf(file, fd);
    // A secret never takes a wider mode from the file it replaces, and has
    // its own before a byte of it is in.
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
        // An existence check that fails also ends the loop; the rename then reports the trouble.
        if (!std::filesystem::exists(aside, ec)) {
            break;
        }
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        return "could not be moved to " + aside.string() + " (" + ec.message() + ")";
    }
    // The hook is given the new name, not the one that was vacated.
    changed(aside, std::nullopt);
    return aside;
}

}  // namespace engine

#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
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

}  // namespace

std::filesystem::path AtomicFile::tempPath(const std::filesystem::path& file) { return withSuffix(file, ".tmp"); }

std::optional<std::string> AtomicFile::write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path dir = file.parent_path();
    std::error_code ec;
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
    }
    std::filesystem::path temp = tempPath(file);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return systemError("cannot create", temp);
    }
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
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
    return std::nullopt;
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
    return aside;
}

}  // namespace engine

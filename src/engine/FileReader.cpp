#include "engine/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

FileReader::Result failed(std::string why) { return {std::nullopt, false, std::move(why)}; }

}  // namespace

FileReader::Result FileReader::read(const std::filesystem::path& file) {
    // Non-blocking open: a pipe at the path must not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A dangling link, or a file where a folder on the way should be,
        // counts as missing too: there is nothing behind it to lose.
        if (errno == ENOENT || errno == ENOTDIR) return {std::nullopt, true, std::strerror(errno)};
        return failed(std::strerror(errno));
    }
    struct stat info {};
    Result result;
    if (::fstat(fd, &info) != 0) {
        result = failed(std::strerror(errno));
    } else if (S_ISDIR(info.st_mode)) {
        result = failed("is a folder");
    } else if (!S_ISREG(info.st_mode)) {
        result = failed("is not a regular file");
    } else {
        std::string text;
        // Files under /proc say they are empty; read until the end instead.
        text.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = failed(std::strerror(errno));
                break;
            }
            if (n == 0) {
                result.text = std::move(text);
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

}  // namespace engine

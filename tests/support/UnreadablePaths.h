#pragma once
// What can stand where a file should be and still not be readable: each case
// puts one at a path. A link to /proc/self/mem is there and opens, but its
// first read fails with an I/O error (offset 0 is never mapped), as a bad
// disk sector would; a pipe would block a plain reader for ever.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test {

struct UnreadablePath {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;  // what the reader says
};

inline std::vector<UnreadablePath> unreadablePaths() {
    namespace fs = std::filesystem;
    return {
        {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }, "is a folder"},
        {"a link to a file whose read fails",
         [](const fs::path& at) { fs::create_symlink("/proc/self/mem", at); }, "Input/output error"},
        {"a pipe", [](const fs::path& at) { ::mkfifo(at.c_str(), 0644); }, "is not a regular file"},
    };
}

// What stands at `at`, to tell that nothing replaced it.
inline std::string shapeAt(const std::filesystem::path& at) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    switch (status.type()) {
        case fs::file_type::symlink: return "link to " + fs::read_symlink(at, ec).string();
        case fs::file_type::directory: return "folder holding " + std::to_string(std::distance(fs::directory_iterator(at, ec), {}));
        case fs::file_type::fifo: return "pipe";
        case fs::file_type::not_found: return "nothing";
        default: return "a file of " + std::to_string(fs::file_size(at, ec)) + " bytes";
    }
}

}  // namespace test

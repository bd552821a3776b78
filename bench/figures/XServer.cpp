#include "bench/figures/XServer.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace bench {

// -noreset: a server left by its last client resets, and for that moment
// takes no one, which the next program to open a window would meet.
XServer::XServer()
    : child_({.argv = {"/usr/bin/env", "Xvfb", "-displayfd", "1", "-screen", "0", "800x1000x24", "-nolisten", "tcp",
                       "-noreset"},
              .cwd = ".",
              .env = {}},
             true) {
    if (const auto number = child_.readLine(); number && !number->empty()) display_ = ":" + *number;
}

bool XServer::installed() {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (access((std::filesystem::path(dirs.substr(start, end - start)) / "Xvfb").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace bench

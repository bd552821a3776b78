#include "bench/figures/BareServer.h"

#include <cstdlib>
#include <string>

namespace bench {

BareServer::BareServer() : child_({.argv = {BARE_PROGRAM, "--serve"}, .cwd = ".", .env = {}}, true) {
    frameSeconds(30);  // its caches and pages warm, as the game's are
}

std::optional<double> BareServer::frameSeconds(int frames) {
    const auto answer = child_.ask(std::to_string(frames));
    if (!answer || answer->empty()) return std::nullopt;
    return std::strtod(answer->c_str(), nullptr) / frames;
}

}  // namespace bench

#include "bench/figures/Renderers.h"

#include <cstdlib>

namespace bench {

void Renderers::useWindowsOn(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The game asks SDL for its accelerated renderer first, and so does the
    // bare program: named here, neither can fall back unseen.
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
}

std::string Renderers::current() {
    const char* name = std::getenv("SDL_RENDER_DRIVER");
    return name ? name : "";
}

SoftwareRenderer::SoftwareRenderer() {
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"}) {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

SoftwareRenderer::~SoftwareRenderer() {
    for (const auto& [name, value] : saved_) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
}

}  // namespace bench

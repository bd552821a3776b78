/*
 * Lists the folders that may hold the assets, from the program's own folder and two paths set at
 * build time, and picks the first with a settings.json.
 */
#include "app/AssetsLocator.h"

#include <SDL.h>

namespace app {

namespace fs = std::filesystem;

std::vector<fs::path> AssetsLocator::candidates(const fs::path& programDir) {
    std::vector<fs::path> out{programDir / "assets", (programDir / ONESTROKE_ASSETS_FROM_BIN).lexically_normal()};
    const fs::path configured = ONESTROKE_INSTALLED_ASSETS;
    // Left out when equal to the path before it, so it is not tried or reported twice.
    if (configured != out.back()) out.push_back(configured);
    return out;
}

std::optional<fs::path> AssetsLocator::find(const std::vector<fs::path>& candidates) {
    for (const fs::path& dir : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(dir / "settings.json", ec)) return dir;
    }
    return std::nullopt;
}

std::optional<fs::path> AssetsLocator::programDir() {
    char* base = SDL_GetBasePath();
    if (!base) return std::nullopt;
    fs::path dir(base);
    // SDL hands this string over to the caller; dir already holds its own copy.
    SDL_free(base);
    return dir;
}

}  // namespace app

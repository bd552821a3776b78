#pragma once
// Textures of image resources ("images/houseAd1" -> ASSETS/images/houseAd1.png),
// loaded on first use. A missing or unreadable image is logged once and then
// drawn as nothing.
#include <map>
#include <string>

#include <SDL.h>

#include "engine/Resources.h"
#include "sdl/SdlPtr.h"

namespace sdl {

class ImageCache {
public:
    ImageCache(SDL_Renderer* renderer, const engine::Resources& resources)
        : renderer_(renderer), resources_(resources) {}

    SDL_Texture* get(const std::string& resourcePath);

private:
    SDL_Renderer* renderer_;
    const engine::Resources& resources_;
    std::map<std::string, TexturePtr, std::less<>> textures_;  // null: known to be missing
};

}  // namespace sdl

/*
 * Finds a texture by its resource path in a map; a miss loads the file, sets blending and linear
 * scaling, and stores the result.
 */
#include "sdl/ImageCache.h"

#include <SDL_image.h>

#include "engine/Log.h"

namespace sdl {

SDL_Texture* ImageCache::get(const std::string& resourcePath) {
    if (auto it = textures_.find(resourcePath); it != textures_.end()) return it->second.get();
    TexturePtr texture;
    if (const auto file = resources_.imageFile(resourcePath)) {
        texture.reset(IMG_LoadTexture(renderer_, file->string().c_str()));
        if (texture) {
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        } else {
            engine::Log::error("cannot read the image " + file->string() + ": " + IMG_GetError());
        }
    }
    // Stored even when null, so a failed path costs no second load; the cache keeps ownership of
    // the pointer it returns.
    return textures_.emplace(resourcePath, std::move(texture)).first->second.get();
}

}  // namespace sdl

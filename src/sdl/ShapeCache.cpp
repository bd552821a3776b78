#include "sdl/ShapeCache.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "sdl/ShapeMask.h"

namespace sdl {

std::optional<ShapeTexture> ShapeCache::get(engine::ShapeKind kind, float param, int width, int height) {
    // Parameters closer than 1/1000 look the same; keying on them rounded
    // keeps float noise from filling the cache.
    const Key key{kind, static_cast<int>(std::lround(param * 1000.f)), width, height};
    const std::uint64_t use = budget_.use();
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUse = use;
        return ShapeTexture{it->second.texture.get(), &it->second.plan, &it->second.alpha};
    }
    budget_.trim(textures_);

    const ShapeMask mask = ShapeMask::render(kind, param, width, height);
    std::vector<std::uint32_t> pixels(mask.alpha().size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = (std::uint32_t{mask.alpha()[i]} << 24) | 0x00FFFFFFu;
    }
    TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         width, height));
    if (!texture) {
        engine::Log::error("cannot create a shape texture: " + std::string(SDL_GetError()));
        return std::nullopt;
    }
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    Entry& entry = textures_[key];
    BlitPlan plan = BlitPlan::build(mask.alpha().data(), width, height, width);
    const std::size_t bytes = pixels.size() * 5 + plan.pieces().size() * sizeof(BlitPlan::Piece);
    entry = Entry{std::move(texture), std::move(plan), mask.alpha(), bytes, use};
    budget_.add(bytes);
    return ShapeTexture{entry.texture.get(), &entry.plan, &entry.alpha};
}

}  // namespace sdl

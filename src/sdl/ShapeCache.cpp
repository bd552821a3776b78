/*
 * Turns shape masks into white textures and keeps them in one map, either whole or as corners
 * only. Both lookups work alike: a hit refreshes the entry's use stamp, and a miss lets old
 * entries go, rasterizes on the CPU, uploads and stores the result. The map owns the textures, so
 * a returned pointer is good only until a later miss drops its entry.
 */
#include "sdl/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace sdl {

// With rounding, 0.2496 and 0.2504 both become 250 and share one texture, drawn with whichever
// parameter came first.
ShapeCache::Key ShapeCache::keyOf(engine::ShapeKind kind, float param, int width, int height, bool corners) {
    // Parameters closer than 1/1000 look the same; keying on them rounded
    // keeps float noise from filling the cache.
    return {kind, static_cast<int>(std::lround(param * 1000.f)), width, height, corners};
}

TexturePtr ShapeCache::upload(const ShapeMask& mask) {
    const int width = mask.width(), height = mask.height();
    TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         width, height));
    if (!texture) {
        engine::Log::error("cannot create a shape texture: " + std::string(SDL_GetError()));
        return texture;
    }
    // A band of rows at a time: a large mask's pixels all at once would be
    // the largest block the game ever holds, if only for a moment.
    constexpr int kBandRows = 32;
    const auto rowPixels = static_cast<std::size_t>(width);
    std::vector<std::uint32_t> band(rowPixels * static_cast<std::size_t>(std::min(kBandRows, height)));
    // A mask 70 rows high goes up as bands of 32, 32 and 6 rows; the rect's height keeps the stale
    // tail of the reused buffer out of the last one.
    for (int y = 0; y < height; y += kBandRows) {
        const int rows = std::min(kBandRows, height - y);
        const std::uint8_t* alpha = mask.alpha().data() + rowPixels * static_cast<std::size_t>(y);
        for (std::size_t i = 0; i < rowPixels * static_cast<std::size_t>(rows); ++i) {
            // Coverage 0x80 becomes 0x80FFFFFF: the colour stays white even where alpha is 0, so
            // linear filtering brings no dark fringe to the edges.
            band[i] = (std::uint32_t{alpha[i]} << 24) | 0x00FFFFFFu;
        }
        const SDL_Rect rect{0, y, width, rows};
        SDL_UpdateTexture(texture.get(), &rect, band.data(), width * 4);
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

std::optional<ShapeCorners> ShapeCache::corners(engine::ShapeKind kind, float param, int width, int height) {
    const Key key = keyOf(kind, param, width, height, true);
    const std::uint64_t use = budget_.use();
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUse = use;
        // An entry without a texture is a remembered "no corners", answered without asking
        // ShapeMask again.
        return it->second.texture ? std::optional(it->second.corners) : std::nullopt;
    }
    budget_.forgetUnused(textures_);
    budget_.trim(textures_);
    Entry entry;
    entry.lastUse = use;
    entry.bytes = sizeof(Entry);  // even "none" counts, or sizes that animate would pile up
    if (const auto corners = ShapeMask::corners(kind, param, width, height)) {
        entry.texture = upload(corners->mask);
        // Leaves before anything is stored, so a failed upload is tried again on the next call and
        // not mistaken for "no corners".
        if (!entry.texture) return std::nullopt;
        entry.corners = {entry.texture.get(), corners->width, corners->top, corners->bottom};
        entry.bytes += corners->mask.alpha().size() * 4;
    }
    budget_.add(entry.bytes);
    // The move hands over the texture without changing its address, so the raw pointer in corners
    // stays valid.
    const Entry& kept = textures_[key] = std::move(entry);
    return kept.texture ? std::optional(kept.corners) : std::nullopt;
}

SDL_Texture* ShapeCache::get(engine::ShapeKind kind, float param, int width, int height) {
    const Key key = keyOf(kind, param, width, height, false);
    const std::uint64_t use = budget_.use();
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUse = use;
        return it->second.texture.get();
    }
    budget_.forgetUnused(textures_);
    // Trimming comes before the insert, so the new texture cannot be the one dropped.
    budget_.trim(textures_);

    const ShapeMask mask = ShapeMask::render(kind, param, width, height);
    TexturePtr texture = upload(mask);
    if (!texture) return nullptr;
    // The mask has one byte per pixel, the texture four: 100 x 50 counts as 20000 bytes.
    const std::size_t bytes = mask.alpha().size() * 4;
    Entry& entry = textures_[key] = Entry{std::move(texture), {}, bytes, use};
    budget_.add(bytes);
    return entry.texture.get();
}

}  // namespace sdl

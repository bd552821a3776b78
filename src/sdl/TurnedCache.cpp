/*
 * Keeps whole turned shapes as white textures, each with a plan for copying it. A first request
 * only notes the shape's id; a second one, while the id is still remembered, renders and stores
 * it. Entries leave through the byte budget or, in nextFrame(), by age.
 */
#include "sdl/TurnedCache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace sdl {

// A param of 0.25 and one of 0.2504 both become 250 and share an entry, but degrees are compared
// exactly.
TurnedCache::Id TurnedCache::idOf(const Key& key) {
    // Parameters are keyed as the shape cache keys them: closer than 1/1000
    // they make the same mask.
    return {key.kind, static_cast<int>(std::lround(key.param * 1000.f)), key.width, key.height, key.degrees,
            key.centre.x, key.centre.y};
}

void TurnedCache::nextFrame() {
    ++frame_;
    // Looked over once a second: a board left behind may stay that long.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A shape last asked for in frame 10 is 110 frames old at frame 120 and stays; at frame
        // 180 it is 170 old and goes.
        if (frame_ - it->second.lastFrame > kKeptFrames) {
            budget_.remove(it->second.bytes);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<TurnedCache::Turned> TurnedCache::get(const Key& key, const TurnedMask& turned,
                                                    const std::vector<std::uint8_t>& alpha) {
    const Id id = idOf(key);
    const std::uint64_t use = budget_.use();
    if (auto it = entries_.find(id); it != entries_.end()) {
        it->second.lastUse = use;
        it->second.lastFrame = frame_;
        return Turned{it->second.texture.get(), &it->second.plan};
    }
    const auto seen = std::find(seenOnce_.begin(), seenOnce_.end(), id);
    if (seen == seenOnce_.end()) {
        seenOnce_.push_back(id);
        // With 64 newer ids noted, the oldest is forgotten, and its shape counts as new again.
        if (seenOnce_.size() > kSeenOnce) seenOnce_.pop_front();
        return std::nullopt;
    }
    // Forgotten before the texture is made: if that fails, the next request only notes the shape
    // again and the one after it retries.
    seenOnce_.erase(seen);
    budget_.trim(entries_);

    const SDL_Rect& bounds = turned.bounds();
    // The buffer is reused between calls; render() writes every pixel of the bounds, so nothing of
    // an earlier shape remains.
    pixels_.resize(static_cast<std::size_t>(bounds.w) * static_cast<std::size_t>(bounds.h));
    turned.render(alpha.data(), bounds, pixels_.data(), bounds.w);
    TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bounds.w,
                                         bounds.h));
    if (!texture) {
        engine::Log::error("cannot create a turned shape's texture: " + std::string(SDL_GetError()));
        return std::nullopt;
    }
    // The pitch here is in bytes, while render() above takes it in pixels.
    SDL_UpdateTexture(texture.get(), nullptr, pixels_.data(), bounds.w * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // The coverage is each pixel's top byte.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels_.data());
    const int alphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 3 : 0;
    BlitPlan plan = BlitPlan::build(bytes + alphaByte, bounds.w, bounds.h, bounds.w * 4, 4);
    const std::size_t held = pixels_.size() * 4 + plan.pieces().size() * sizeof(BlitPlan::Piece);
    Entry& entry = entries_[id];
    entry = Entry{std::move(texture), std::move(plan), held, use, frame_};
    budget_.add(held);
    return Turned{entry.texture.get(), &entry.plan};
}

}  // namespace sdl

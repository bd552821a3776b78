#pragma once
// Turned shapes kept whole, for the ones that stay put: a board's links are
// painted again, turned the same way, every time the stroke passes near them.
// A turned shape is kept from the second time it is asked for, so the line
// under the finger, turned anew each frame, is never turned whole. Each is a
// white texture with its plan (fills where it covers, nothing where it is
// empty), tinted when it is copied.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/BlitPlan.h"
#include "sdl/CacheBudget.h"
#include "sdl/SdlPtr.h"
#include "sdl/TurnedMask.h"

namespace sdl {

class TurnedCache {
public:
    explicit TurnedCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A shape of `kind` and `param`, `width` x `height` pixels, turned by
    // `degrees` about `centre`.
    struct Key {
        engine::ShapeKind kind;
        float param;
        int width;
        int height;
        double degrees;
        SDL_Point centre;
    };
    struct Turned {
        SDL_Texture* texture = nullptr;  // of turned.bounds() size
        const BlitPlan* plan = nullptr;  // valid until the next get()
    };
    // The whole of `turned` (of the mask `alpha`); nullopt the first time a
    // shape is asked for, or when SDL cannot make a texture: the caller then
    // turns only what it shows.
    std::optional<Turned> get(const Key& key, const TurnedMask& turned, const std::vector<std::uint8_t>& alpha);

    void setScale(float scale) { budget_.setScale(scale); }
    // A frame is painted: shapes not asked for in the last kKeptFrames are
    // let go, as a board left behind is never asked for again.
    void nextFrame();
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return budget_.held(); }

    // A level's turned links take 150 KB, the most of any level 550 KB;
    // more would only keep the links of levels already left.
    static constexpr std::size_t kBudgetBytes = std::size_t{1} << 20;
    static constexpr std::uint64_t kKeptFrames = 120;

private:
    using Id = std::tuple<engine::ShapeKind, int, int, int, double, int, int>;
    static Id idOf(const Key& key);
    struct Entry {
        TexturePtr texture;
        BlitPlan plan;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        std::uint64_t lastFrame = 0;
    };

    SDL_Renderer* renderer_;
    std::map<Id, Entry> entries_;
    // Asked for once: kept on a second ask. Only the last few are
    // remembered, as the finger's line leaves one behind every frame.
    std::deque<Id> seenOnce_;
    static constexpr std::size_t kSeenOnce = 64;
    CacheBudget budget_{kBudgetBytes};
    std::uint64_t frame_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace sdl

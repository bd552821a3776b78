#pragma once
// White, anti-aliased shape textures by kind, parameter and pixel size. Each is
// rasterized once and tinted at draw time, so a board of a hundred nodes costs
// one mask per distinct size.
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/BlitPlan.h"
#include "sdl/CacheBudget.h"
#include "sdl/SdlPtr.h"

namespace sdl {

struct ShapeTexture {
    SDL_Texture* texture = nullptr;
    // Both valid until the next get().
    const BlitPlan* plan = nullptr;
    const std::vector<std::uint8_t>* alpha = nullptr;  // the coverage, rows top to bottom
};

class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Nullopt only when SDL cannot make a texture; the caller skips the draw.
    std::optional<ShapeTexture> get(engine::ShapeKind kind, float param, int width, int height);
    std::size_t size() const { return textures_.size(); }
    std::size_t bytes() const { return budget_.held(); }
    // How many output pixels a canvas pixel is: the budget grows with it.
    void setScale(float scale) { budget_.setScale(scale); }

    // Animated sizes would grow the cache without end, and a few large shapes
    // hold megabytes; a screen's shapes take well under this.
    static constexpr std::size_t kBudgetBytes = std::size_t{4} << 20;

private:
    using Key = std::tuple<engine::ShapeKind, int, int, int>;
    struct Entry {
        TexturePtr texture;
        BlitPlan plan;
        // Kept for turning the mask where only a part of it is seen.
        std::vector<std::uint8_t> alpha;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };

    SDL_Renderer* renderer_;
    std::map<Key, Entry> textures_;
    CacheBudget budget_{kBudgetBytes};
};

}  // namespace sdl

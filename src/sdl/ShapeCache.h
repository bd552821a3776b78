#pragma once
// White, anti-aliased shape textures by kind, parameter and pixel size. Each is
// rasterized once and tinted at draw time, so a board of a hundred nodes costs
// one mask per distinct size.
#include <map>
#include <optional>
#include <tuple>

#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/CacheBudget.h"
#include "sdl/SdlPtr.h"
#include "sdl/ShapeMask.h"

namespace sdl {

// A box's corners (ShapeMask::corners) as a texture: the rest of the box is
// covered, a fill.
struct ShapeCorners {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int top = 0;
    int bottom = 0;
};

class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Null only when SDL cannot make a texture; the caller skips the draw.
    SDL_Texture* get(engine::ShapeKind kind, float param, int width, int height);
    // Nullopt for shapes without corners, and when SDL cannot make a texture.
    std::optional<ShapeCorners> corners(engine::ShapeKind kind, float param, int width, int height);
    std::size_t size() const { return textures_.size(); }
    std::size_t bytes() const { return budget_.held(); }
    // How many output pixels a canvas pixel is: the budget grows with it.
    void setScale(float scale) { budget_.setScale(scale); }

    // Animated sizes would grow the cache without end, and a few large shapes
    // hold megabytes; a screen's shapes take less (the most, the game's
    // board with a panel sliding over it, about 2.5 MB). Each level has sizes
    // of its own: those of levels left behind are let go as they fall out of
    // use (CacheBudget::forgetUnused), long before the budget is reached.
    static constexpr std::size_t kBudgetBytes = std::size_t{3} << 20;

private:
    // The last: the corners, not the whole mask.
    using Key = std::tuple<engine::ShapeKind, int, int, int, bool>;
    struct Entry {
        TexturePtr texture;  // null for corners: the shape has none
        ShapeCorners corners;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    static Key keyOf(engine::ShapeKind kind, float param, int width, int height, bool corners);
    // A white texture with the mask's coverage as its alpha.
    TexturePtr upload(const ShapeMask& mask);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> textures_;
    CacheBudget budget_{kBudgetBytes};
};

}  // namespace sdl

#pragma once
// Coverage masks of the engine's shapes, computed on the CPU from signed
// distances so every edge gets one pixel of anti-aliasing whatever the size.
// The renderer turns a mask into a white texture once and tints it per draw.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/DrawList.h"

namespace sdl {

class ShapeMask {
public:
    // A w x h mask, rows top to bottom, 0 = empty, 255 = covered.
    static ShapeMask render(engine::ShapeKind kind, float param, int width, int height);

    // A box's mask (RoundedRect, Bar) is covered everywhere but in its four
    // corners: the `width` left and right columns of its `top` rows and of
    // its `bottom` rows (a line's ends may take every row). Those corners,
    // side by side as they lie, in a (2 width) x (top + bottom) mask, with
    // exactly the pixels render() gives them. Nullopt for other shapes, and
    // for boxes whose corners meet.
    struct Corners;
    static std::optional<Corners> corners(engine::ShapeKind kind, float param, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t at(int x, int y) const { return alpha_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::vector<std::uint8_t>& alpha() const { return alpha_; }

private:
    ShapeMask(int width, int height);

    int width_;
    int height_;
    std::vector<std::uint8_t> alpha_;
};

struct ShapeMask::Corners {
    int width;
    int top;
    int bottom;
    ShapeMask mask;
};

}  // namespace sdl

/*
 * Converts between canvas and output pixels with one scale and two offsets, fixed at construction
 * and shared by both directions, flipping y on the way.
 */
#include "sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace sdl {

// A 960 x 1000 output gives min(2, 1.25) = 1.25, so the canvas is 600 wide and offsetX_ is 180.
// The floor keeps toCanvas from dividing by zero.
Letterbox::Letterbox(int outputWidth, int outputHeight)
    : scale_(std::max(std::min(outputWidth / kCanvasWidth, outputHeight / kCanvasHeight), 1e-6f)),
      offsetX_((outputWidth - kCanvasWidth * scale_) * 0.5f),
      offsetY_((outputHeight - kCanvasHeight * scale_) * 0.5f) {}

PixelRect Letterbox::viewport() const {
    return toOutput({0.f, 0.f, kCanvasWidth, kCanvasHeight});
}

PixelRect Letterbox::toOutput(const engine::Rect& r) const {
    const engine::Vec2 topLeft = toOutputPoint({r.x, r.y + r.h});
    const engine::Vec2 bottomRight = toOutputPoint({r.x + r.w, r.y});
    // At scale 1.25 without offset, boxes 0..10 and 10..20 share the edge 13, with widths 13 and
    // 12.
    const int left = static_cast<int>(std::lround(topLeft.x));
    const int top = static_cast<int>(std::lround(topLeft.y));
    const int right = static_cast<int>(std::lround(bottomRight.x));
    const int bottom = static_cast<int>(std::lround(bottomRight.y));
    return {left, top, right - left, bottom - top};
}

engine::Vec2 Letterbox::toOutputPoint(engine::Vec2 p) const {
    return {offsetX_ + p.x * scale_, offsetY_ + (kCanvasHeight - p.y) * scale_};
}

engine::Vec2 Letterbox::toCanvas(float outputX, float outputY) const {
    return {(outputX - offsetX_) / scale_, kCanvasHeight - (outputY - offsetY_) / scale_};
}

}  // namespace sdl

#pragma once
// The fit of the 480 x 800 canvas into a window's drawable pixels: one uniform
// scale, centred, bars on the sides that are left over. Everything that goes
// between canvas and window (drawing, pointer and finger positions) goes
// through here, so the two directions cannot drift apart.
#include "engine/Math.h"
#include "engine/Screen.h"

namespace sdl {

// A box in output pixels, top-left origin, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Letterbox {
public:
    static constexpr float kCanvasWidth = engine::Screen::kWidth;
    static constexpr float kCanvasHeight = engine::Screen::kHeight;

    Letterbox(int outputWidth, int outputHeight);

    float scale() const { return scale_; }
    // The canvas's own area in output pixels.
    PixelRect viewport() const;

    // Canvas box (origin bottom left, y up) to output pixels. Edges are rounded
    // one by one so that boxes that touch on the canvas touch on screen.
    PixelRect toOutput(const engine::Rect& canvasRect) const;
    // Canvas point to output pixels, unrounded.
    engine::Vec2 toOutputPoint(engine::Vec2 canvasPoint) const;
    // Output pixel position (top-left origin) to canvas coordinates.
    engine::Vec2 toCanvas(float outputX, float outputY) const;

private:
    float scale_;
    float offsetX_;
    float offsetY_;
};

}  // namespace sdl

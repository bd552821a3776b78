#pragma once
// How the window shows a painted frame when the device shakes the screen: the
// canvas moved by whole output pixels, the strip it uncovers in the clear
// colour, the bars around the canvas where they are. Moving the shown picture
// instead of every item leaves the painter nothing to paint again.
#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/Letterbox.h"

namespace sdl {

struct FrameShift {
    int dx = 0;  // output pixels, y down
    int dy = 0;
    PixelRect canvas;
    Uint8 r = 0, g = 0, b = 0;  // what shows where the canvas moved away

    static FrameShift of(const engine::DrawList& list, const Letterbox& letterbox);
    bool moves() const { return dx != 0 || dy != 0; }

    // Shows `frame` (of frameW x frameH pixels) on the renderer's current
    // target of targetW x targetH pixels, stretched to it.
    void show(SDL_Renderer* renderer, SDL_Texture* frame, int frameW, int frameH, int targetW, int targetH) const;

    friend bool operator==(const FrameShift&, const FrameShift&) = default;
};

}  // namespace sdl

/*
 * Turns a list's offset into a shift in whole output pixels and shows a painted frame with its
 * canvas moved by that much while the bars stay put. of() records the shift, the canvas and the
 * clear colour; show() copies the bars, then the part of the moved canvas still inside, and fills
 * the uncovered strips. Rectangles are worked out in frame pixels and scaled last, so the target
 * may have another size.
 */
#include "sdl/FrameShift.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sdl/ColorBytes.h"

namespace sdl {
namespace {

// Frame pixels to target pixels edge by edge, so boxes that touch in the
// frame touch on the target.
SDL_Rect stretched(const SDL_Rect& r, int frameW, int frameH, int targetW, int targetH) {
    // Widths come from scaled edges: from 100 to 150 pixels, boxes 0 to 33 and 33 to 66 become 0
    // to 49 and 49 to 99, without a gap. The wide product avoids overflow.
    const auto x = [&](int v) { return static_cast<int>(static_cast<long long>(v) * targetW / frameW); };
    const auto y = [&](int v) { return static_cast<int>(static_cast<long long>(v) * targetH / frameH); };
    return {x(r.x), y(r.y), x(r.x + r.w) - x(r.x), y(r.y + r.h) - y(r.y)};
}

}  // namespace

FrameShift FrameShift::of(const engine::DrawList& list, const Letterbox& letterbox) {
    FrameShift shift;
    // Canvas y is up, output y is down.
    shift.dx = static_cast<int>(std::lround(list.offset.x * letterbox.scale()));
    shift.dy = static_cast<int>(std::lround(-list.offset.y * letterbox.scale()));
    // Unmoved frames are all shown alike, whatever their canvas and colour.
    if (!shift.moves()) return shift;
    shift.canvas = letterbox.viewport();
    const SDL_Color clear = bytes(list.clear);
    shift.r = clear.r;
    shift.g = clear.g;
    shift.b = clear.b;
    return shift;
}

void FrameShift::show(SDL_Renderer* renderer, SDL_Texture* frame, int frameW, int frameH, int targetW,
                      int targetH) const {
    if (!moves()) {
        SDL_RenderCopy(renderer, frame, nullptr, nullptr);
        return;
    }
    const auto copy = [&](const SDL_Rect& from, const SDL_Rect& to) {
        // A bar is empty where the canvas reaches the frame's edge.
        if (from.w <= 0 || from.h <= 0) return;
        const SDL_Rect onTarget = stretched(to, frameW, frameH, targetW, targetH);
        SDL_RenderCopy(renderer, frame, &from, &onTarget);
    };
    const int right = canvas.x + canvas.w, bottom = canvas.y + canvas.h;
    for (const SDL_Rect& bar : {SDL_Rect{0, 0, frameW, canvas.y}, SDL_Rect{0, bottom, frameW, frameH - bottom},
                                SDL_Rect{0, canvas.y, canvas.x, canvas.h},
                                SDL_Rect{right, canvas.y, frameW - right, canvas.h}}) {
        copy(bar, bar);
    }
    const SDL_Rect inside{canvas.x, canvas.y, canvas.w, canvas.h};
    const SDL_Rect moved{canvas.x + dx, canvas.y + dy, canvas.w, canvas.h};
    SDL_Rect seen;
    // Clipped so the picture does not cover the bars: a canvas from 10 to 110 with dx = 30 shows
    // at 40 to 110, taken from 10 to 80. A shift past the whole canvas copies nothing.
    if (SDL_IntersectRect(&moved, &inside, &seen)) copy({seen.x - dx, seen.y - dy, seen.w, seen.h}, seen);

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    // Limited to the canvas so a large shift does not fill the bars. With both shifts the strips
    // overlap in a corner, which gets the same opaque colour twice.
    const int stripW = std::min(std::abs(dx), canvas.w), stripH = std::min(std::abs(dy), canvas.h);
    if (stripW > 0) {
        const SDL_Rect strip = stretched({dx > 0 ? canvas.x : right - stripW, canvas.y, stripW, canvas.h}, frameW,
                                         frameH, targetW, targetH);
        SDL_RenderFillRect(renderer, &strip);
    }
    if (stripH > 0) {
        const SDL_Rect strip = stretched({canvas.x, dy > 0 ? canvas.y : bottom - stripH, canvas.w, stripH}, frameW,
                                         frameH, targetW, targetH);
        SDL_RenderFillRect(renderer, &strip);
    }
}

}  // namespace sdl

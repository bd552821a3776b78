#pragma once
// A run of draw items that moved together by whole output pixels since the
// last frame and are otherwise as they were: pages dragged along, a panel
// sliding at a pixel a step. Every pixel such a run leaves is the one it left
// at the shifted place a frame earlier, so the painter can move those pixels
// instead of painting the items again. On a scaled screen a drag moves items
// by fractions of a pixel, and a few of them round to a pixel beside the
// others' or a pixel wider or narrower: those are painted again.
#include <cstddef>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/Letterbox.h"

namespace sdl {

struct ShiftedRun {
    int dx = 0;  // output pixels, right
    int dy = 0;  // output pixels, down
    // Where the run's items were and are, inside the canvas.
    SDL_Rect area{};
    // Where each item that rounded a pixel away from the others, or to
    // another size, was and is.
    struct Apart {
        std::optional<SDL_Rect> before;
        std::optional<SDL_Rect> after;
    };
    std::vector<Apart> apart;

    // `before[beforeFrom, beforeTo)` against `after[afterFrom, afterTo)`, with
    // each list's bounds (nullopt: the item puts no pixel on the canvas). Items
    // that put no pixel on the canvas in their own frame may come and go; every
    // other one must be in both, in the same order, moved by the same whole
    // pixels give or take one, unturned, a shape or a text (an image may be
    // resampled). The run's shift is the one most of its items share.
    static std::optional<ShiftedRun> find(const std::vector<engine::DrawItem>& before,
                                          const std::vector<std::optional<SDL_Rect>>& beforeBounds,
                                          std::size_t beforeFrom, std::size_t beforeTo,
                                          const std::vector<engine::DrawItem>& after,
                                          const std::vector<std::optional<SDL_Rect>>& afterBounds,
                                          std::size_t afterFrom, std::size_t afterTo, const Letterbox& letterbox);
};

}  // namespace sdl

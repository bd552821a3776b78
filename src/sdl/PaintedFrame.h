#pragma once
// What a frame texture holds, when it holds a frame a painter made: the
// list, painted with this canvas on this texture. A frame the same as the
// one held needs no painting at all.
#include <SDL.h>

#include "engine/DrawList.h"

namespace sdl {

class PaintedFrame {
public:
    void record(SDL_Texture* target, const SDL_Rect& canvas, const engine::DrawList& list) {
        target_ = target;
        SDL_QueryTexture(target, nullptr, nullptr, &width_, &height_);
        canvas_ = canvas;
        list_ = list;
        held_ = target != nullptr;
    }
    void forget() { held_ = false; }

    // Whether the last frame was painted on `target` with this canvas.
    bool on(SDL_Texture* target, const SDL_Rect& canvas) const {
        if (!held_ || !target || target != target_) return false;
        // A new frame texture (a resized window) may come back at the old address.
        int w = 0, h = 0;
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        return w == width_ && h == height_ && SDL_RectEquals(&canvas, &canvas_);
    }
    bool holds(const engine::DrawList& list, SDL_Texture* target, const SDL_Rect& canvas) const {
        // Where the picture is shown is the window's business (FrameShift).
        return on(target, canvas) && list_.clear == list.clear && list_.items == list.items;
    }
    const engine::DrawList& list() const { return list_; }

private:
    bool held_ = false;
    SDL_Texture* target_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    SDL_Rect canvas_{};
    engine::DrawList list_;
};

}  // namespace sdl

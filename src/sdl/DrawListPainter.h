#pragma once
// Paints the engine's draw list onto an SDL renderer's current target: bars
// around the canvas, the clear colour inside, then every item in order.
#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/ImageCache.h"
#include "sdl/Letterbox.h"
#include "sdl/ShapeCache.h"
#include "sdl/TextCache.h"

namespace sdl {

class DrawListPainter {
public:
    // `fast` draws each item with the cheapest operation that gives the same
    // pixels (fills for covered areas, nothing for empty ones); without it
    // every shape and text is one blended copy, the reference the fast ways
    // are checked against.
    DrawListPainter(SDL_Renderer* renderer, ShapeCache& shapes, TextCache& texts, ImageCache& images, bool fast = true)
        : renderer_(renderer), shapes_(shapes), texts_(texts), images_(images), fast_(fast) {}

    void paint(const engine::DrawList& list, const Letterbox& letterbox);

private:
    void paintItem(const engine::DrawItem& item, const Letterbox& letterbox);
    void paintText(const engine::DrawItem& item, const Letterbox& letterbox);
    void fill(const SDL_Rect& dst, const engine::Color& color);
    // `plan` may be null: the texture is copied whole.
    void copy(SDL_Texture* texture, const BlitPlan* plan, const SDL_Rect& dst, const engine::DrawItem& item,
              const Letterbox& letterbox);

    SDL_Renderer* renderer_;
    ShapeCache& shapes_;
    TextCache& texts_;
    ImageCache& images_;
    bool fast_;
};

}  // namespace sdl

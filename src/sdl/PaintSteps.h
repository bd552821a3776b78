#pragma once
// What every painter does alike: where a text goes, one tinted copy of a
// texture (turned as its item is), the bars and the clear colour. A painter
// that does any of these its own way would no longer paint the reference's
// pixels.
#include <optional>
#include <utility>

#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/ImageCache.h"
#include "sdl/Letterbox.h"
#include "sdl/ShapeCache.h"
#include "sdl/TextCache.h"

namespace sdl {

class PaintSteps {
public:
    PaintSteps(SDL_Renderer* renderer, ShapeCache& shapes, TextCache& texts, ImageCache& images)
        : renderer_(renderer), shapes_(shapes), texts_(texts), images_(images) {}

    SDL_Renderer* renderer() const { return renderer_; }
    ShapeCache& shapes() { return shapes_; }
    ImageCache& images() { return images_; }

    // The canvas's own area of the output.
    static SDL_Rect canvasOf(const Letterbox& letterbox);
    // A text item's texture and where it goes; nullopt for a text with no
    // pixels (empty, or no font).
    std::optional<std::pair<TextTexture, SDL_Rect>> placeText(const engine::DrawItem& item, const Letterbox& letterbox);
    // `texture`, white, tinted by the item's colour and blended over `dst`,
    // turned about the item's pivot by its rotation.
    void copy(SDL_Texture* texture, const SDL_Rect& dst, const engine::DrawItem& item, const Letterbox& letterbox);
    // Black bars around `canvas`, the list's clear colour inside; no clip.
    void paintBackground(const engine::DrawList& list, const SDL_Rect& canvas);

private:
    SDL_Renderer* renderer_;
    ShapeCache& shapes_;
    TextCache& texts_;
    ImageCache& images_;
};

}  // namespace sdl

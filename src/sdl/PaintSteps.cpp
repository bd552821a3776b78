/*
 * Places and draws single items in output pixels, which the Letterbox derives from canvas
 * coordinates. ReferencePainter calls paintBackground first, which lifts any clip left on the
 * renderer, then sets its own clip and calls copy for each texture. A text goes through placeText
 * beforehand to get its texture and rectangle.
 */
#include "sdl/PaintSteps.h"

#include <algorithm>
#include <cmath>

#include "sdl/ColorBytes.h"

namespace sdl {

SDL_Rect PaintSteps::canvasOf(const Letterbox& letterbox) {
    const PixelRect v = letterbox.viewport();
    return {v.x, v.y, v.w, v.h};
}

std::optional<std::pair<TextTexture, SDL_Rect>> PaintSteps::placeText(const engine::DrawItem& item,
                                                                    const Letterbox& letterbox) {
    const PixelRect box = letterbox.toOutput(item.rect);
    // The font size scales with the box: size 20 at scale 1.5 asks for 30 pixels.
    const int pixelSize = static_cast<int>(std::lround(item.fontSize * letterbox.scale()));
    const auto text = texts_.get(item.text, pixelSize, std::max(box.w, 0), item.align, std::max(box.h, 0));
    if (!text) return std::nullopt;
    int x = box.x;
    // The slack may be negative: a box of 100 shifts a text of 60 by 20, but one of 130 by -15, so
    // it spills over both sides.
    if (item.align == engine::TextAlign::Center) x += (box.w - text->width) / 2;
    if (item.align == engine::TextAlign::Right) x += box.w - text->width;
    int y = box.y;
    if (item.valign == engine::TextVAlign::Middle) y += (box.h - text->height) / 2;
    if (item.valign == engine::TextVAlign::Bottom) y += box.h - text->height;
    return std::pair{*text, SDL_Rect{x, y, text->width, text->height}};
}

void PaintSteps::copy(SDL_Texture* texture, const SDL_Rect& dst, const engine::DrawItem& item,
                      const Letterbox& letterbox) {
    // The mods stay on the texture, and one cached texture can serve several items, so both are
    // set for each copy; otherwise an item would keep the previous one's tint.
    SDL_SetTextureColorMod(texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(texture, channel(item.color.a));
    if (item.rotation == 0.f) {
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        return;
    }
    const engine::Vec2 pivot = letterbox.toOutputPoint(item.pivot);
    // SDL takes the centre relative to dst's top-left corner: pivot 150 with dst.x 100 gives 50.
    const SDL_Point centre{static_cast<int>(std::lround(pivot.x)) - dst.x, static_cast<int>(std::lround(pivot.y)) - dst.y};
    // The canvas turns counter-clockwise with y up; SDL turns clockwise with y down.
    SDL_RenderCopyEx(renderer_, texture, nullptr, &dst, -item.rotation, &centre, SDL_FLIP_NONE);
}

void PaintSteps::paintBackground(const engine::DrawList& list, const SDL_Rect& canvas) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without blending, the fill replaces what the target held.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    // Clearing pixels the canvas covers anyway would double the cost of
    // every frame's background.
    if (canvas.x > 0 || canvas.y > 0 || canvas.x + canvas.w < outputW || canvas.y + canvas.h < outputH) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255);
    SDL_RenderFillRect(renderer_, &canvas);
}

}  // namespace sdl

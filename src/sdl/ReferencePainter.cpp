/*
 * Paints a whole list in order, whatever the target already shows. The background comes first,
 * since it drops the clip and covers the old frame; the items follow, clipped to the canvas. The
 * finished frame is then recorded, and shows compares later lists with that record.
 */
#include "sdl/ReferencePainter.h"

namespace sdl {

Painter::Repaint ReferencePainter::paint(const engine::DrawList& list, const Letterbox& letterbox) {
    SDL_Renderer* renderer = steps_.renderer();
    const SDL_Rect canvas = PaintSteps::canvasOf(letterbox);
    steps_.paintBackground(list, canvas);
    SDL_RenderSetClipRect(renderer, &canvas);
    for (const engine::DrawItem& item : list.items) paintItem(item, letterbox);
    SDL_RenderSetClipRect(renderer, nullptr);
    // Recorded last, with the target that was current while painting, so the record matches the
    // finished pixels.
    painted_.record(SDL_GetRenderTarget(renderer), canvas, list);
    return {true, std::nullopt};
}

bool ReferencePainter::shows(const engine::DrawList& list, SDL_Texture* target, const Letterbox& letterbox) const {
    return painted_.holds(list, target, PaintSteps::canvasOf(letterbox));
}

void ReferencePainter::paintItem(const engine::DrawItem& item, const Letterbox& letterbox) {
    // A fully transparent item would blend nothing, so it is dropped before any texture is looked
    // up.
    if (item.color.a <= 0.f) return;
    switch (item.kind) {
        case engine::DrawItem::Kind::Text:
            if (const auto placed = steps_.placeText(item, letterbox)) {
                steps_.copy(placed->first.texture, placed->second, item, letterbox);
            }
            return;
        case engine::DrawItem::Kind::Texture:
        case engine::DrawItem::Kind::Shape: {
            const PixelRect r = letterbox.toOutput(item.rect);
            // Edges are rounded separately, so a thin box can vanish: edges at 10.1 and 10.4 both
            // become 10, giving width 0.
            if (r.w <= 0 || r.h <= 0) return;
            SDL_Texture* texture = item.kind == engine::DrawItem::Kind::Texture
                                       ? steps_.images().get(item.texture)
                                       : steps_.shapes().get(item.shape, item.param, r.w, r.h);
            if (texture) steps_.copy(texture, {r.x, r.y, r.w, r.h}, item, letterbox);
            return;
        }
    }
}

}  // namespace sdl

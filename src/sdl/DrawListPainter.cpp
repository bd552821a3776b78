#include "sdl/DrawListPainter.h"

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

void DrawListPainter::paint(const engine::DrawList& list, const Letterbox& letterbox) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const PixelRect v = letterbox.viewport();
    const SDL_Rect canvas{v.x, v.y, v.w, v.h};
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    // Clearing pixels the canvas covers anyway would double the cost of
    // every frame's background.
    if (!fast_ || canvas.x > 0 || canvas.y > 0 || canvas.x + canvas.w < outputW || canvas.y + canvas.h < outputH) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255);
    SDL_RenderFillRect(renderer_, &canvas);
    // Nothing spills into the bars, whatever the scene puts off the canvas.
    SDL_RenderSetClipRect(renderer_, &canvas);
    for (const engine::DrawItem& item : list.items) paintItem(item, letterbox);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawListPainter::paintItem(const engine::DrawItem& item, const Letterbox& letterbox) {
    if (item.color.a <= 0.f) return;
    if (item.kind == engine::DrawItem::Kind::Text) {
        paintText(item, letterbox);
        return;
    }
    const PixelRect r = letterbox.toOutput(item.rect);
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    if (item.kind == engine::DrawItem::Kind::Texture) {
        if (SDL_Texture* texture = images_.get(item.texture)) copy(texture, nullptr, dst, item, letterbox);
        return;
    }
    // A rectangle's mask is covered everywhere: skip making it.
    if (fast_ && item.shape == engine::ShapeKind::Rect && item.rotation == 0.f) {
        fill(dst, item.color);
        return;
    }
    if (const auto shape = shapes_.get(item.shape, item.param, r.w, r.h)) copy(shape->texture, shape->plan, dst, item, letterbox);
}

void DrawListPainter::paintText(const engine::DrawItem& item, const Letterbox& letterbox) {
    const PixelRect box = letterbox.toOutput(item.rect);
    const int pixelSize = static_cast<int>(std::lround(item.fontSize * letterbox.scale()));
    const auto text = texts_.get(item.text, pixelSize, std::max(box.w, 0), item.align);
    if (!text) return;
    int x = box.x;
    if (item.align == engine::TextAlign::Center) x += (box.w - text->width) / 2;
    if (item.align == engine::TextAlign::Right) x += box.w - text->width;
    int y = box.y;
    if (item.valign == engine::TextVAlign::Middle) y += (box.h - text->height) / 2;
    if (item.valign == engine::TextVAlign::Bottom) y += box.h - text->height;
    copy(text->texture, text->plan, {x, y, text->width, text->height}, item, letterbox);
}

// Where the tinted white texture would be fully opaque it draws the tint
// itself, and blending with the tint's alpha is the same sum a fill computes.
void DrawListPainter::fill(const SDL_Rect& dst, const engine::Color& color) {
    const Uint8 alpha = channel(color.a);
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), alpha);
    SDL_RenderFillRect(renderer_, &dst);
}

void DrawListPainter::copy(SDL_Texture* texture, const BlitPlan* plan, const SDL_Rect& dst,
                           const engine::DrawItem& item, const Letterbox& letterbox) {
    SDL_SetTextureColorMod(texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(texture, channel(item.color.a));
    if (item.rotation != 0.f) {
        const engine::Vec2 pivot = letterbox.toOutputPoint(item.pivot);
        const SDL_Point centre{static_cast<int>(std::lround(pivot.x)) - dst.x,
                               static_cast<int>(std::lround(pivot.y)) - dst.y};
        // The canvas turns counter-clockwise with y up; SDL turns clockwise with y down.
        SDL_RenderCopyEx(renderer_, texture, nullptr, &dst, -item.rotation, &centre, SDL_FLIP_NONE);
        return;
    }
    if (!fast_ || !plan) {
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        return;
    }
    for (const BlitPlan::Piece& piece : plan->pieces()) {
        const SDL_Rect to{dst.x + piece.rect.x, dst.y + piece.rect.y, piece.rect.w, piece.rect.h};
        if (piece.opaque) {
            fill(to, item.color);
        } else {
            SDL_RenderCopy(renderer_, texture, &piece.rect, &to);
        }
    }
}

}  // namespace sdl

#include "sdl/DrawListPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sdl {
namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

void DrawListPainter::paint(const engine::DrawList& list, const Letterbox& letterbox) {
    const PixelRect v = letterbox.viewport();
    const SDL_Rect canvas{v.x, v.y, v.w, v.h};
    canvas_ = canvas;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (!fast_ || !target) {
        paintBackground(list, canvas);
        SDL_RenderSetClipRect(renderer_, &canvas);
        for (const engine::DrawItem& item : list.items) paintItem(item, letterbox);
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }

    int targetW = 0, targetH = 0;
    SDL_QueryTexture(target, nullptr, nullptr, &targetW, &targetH);
    // A new frame texture (a resized window) may come back at the old address.
    const bool sameTarget = painted_ && painted_->target == target && painted_->width == targetW &&
                            painted_->height == targetH && painted_->canvas.x == canvas.x &&
                            painted_->canvas.y == canvas.y && painted_->canvas.w == canvas.w &&
                            painted_->canvas.h == canvas.h;
    if (sameTarget && painted_->list == list) return;
    // How many leading items are the ones the target holds now.
    std::size_t same = 0;
    if (sameTarget && painted_->list.clear == list.clear) {
        const auto& before = painted_->list.items;
        while (same < before.size() && same < list.items.size() && before[same] == list.items[same]) ++same;
    }
    if (snapshotItems_ > same) snapshotItems_ = 0;

    std::size_t from = 0;
    if (snapshotItems_ > 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, snapshot_.get(), nullptr, nullptr);
        from = snapshotItems_;
    } else {
        paintBackground(list, canvas);
    }
    SDL_RenderSetClipRect(renderer_, &canvas);
    for (std::size_t i = from; i < list.items.size(); ++i) {
        // Items before `same` have held for two frames: likely to hold on.
        if (i == same && same > from) keepSnapshot(target, same, canvas);
        paintItem(list.items[i], letterbox);
    }
    if (same == list.items.size() && same > from) keepSnapshot(target, same, canvas);
    SDL_RenderSetClipRect(renderer_, nullptr);
    painted_ = Painted{target, targetW, targetH, canvas, list};
}

void DrawListPainter::paintBackground(const engine::DrawList& list, const SDL_Rect& canvas) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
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
}

void DrawListPainter::keepSnapshot(SDL_Texture* target, std::size_t items, const SDL_Rect& canvas) {
    Uint32 format = 0;
    int w = 0, h = 0;
    SDL_QueryTexture(target, &format, nullptr, &w, &h);
    Uint32 haveFormat = 0;
    int haveW = 0, haveH = 0;
    if (snapshot_) SDL_QueryTexture(snapshot_.get(), &haveFormat, nullptr, &haveW, &haveH);
    if (!snapshot_ || haveFormat != format || haveW != w || haveH != h) {
        snapshot_.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!snapshot_) {
            snapshotItems_ = 0;
            return;
        }
        SDL_SetTextureBlendMode(snapshot_.get(), SDL_BLENDMODE_NONE);
    }
    SDL_BlendMode targetBlend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(target, &targetBlend);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, snapshot_.get());
    SDL_RenderCopy(renderer_, target, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(target, targetBlend);
    // A change of target forgets the clip.
    SDL_RenderSetClipRect(renderer_, &canvas);
    snapshotItems_ = items;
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
    if (fast_ && !reachesCanvas(dst, item, letterbox)) return;  // not even a mask to make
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

// Whether any pixel of the item can land on the canvas: a turned item stays
// inside the circle its corners sweep about the pivot.
bool DrawListPainter::reachesCanvas(const SDL_Rect& dst, const engine::DrawItem& item, const Letterbox& letterbox) const {
    SDL_Rect bounds = dst;
    if (item.rotation != 0.f) {
        const engine::Vec2 pivot = letterbox.toOutputPoint(item.pivot);
        float radius = 0.f;
        for (const float x : {static_cast<float>(dst.x), static_cast<float>(dst.x + dst.w)}) {
            for (const float y : {static_cast<float>(dst.y), static_cast<float>(dst.y + dst.h)}) {
                radius = std::max(radius, std::hypot(x - pivot.x, y - pivot.y));
            }
        }
        const int reach = static_cast<int>(std::ceil(radius)) + 2;
        bounds = {static_cast<int>(std::floor(pivot.x)) - reach, static_cast<int>(std::floor(pivot.y)) - reach,
                  2 * reach + 1, 2 * reach + 1};
    }
    return SDL_HasIntersection(&bounds, &canvas_) == SDL_TRUE;
}

// Where the tinted white texture would be fully opaque it draws the tint
// itself, and blending with the tint's alpha is the same sum a fill computes.
void DrawListPainter::fill(const SDL_Rect& dst, const engine::Color& color) {
    const Uint8 alpha = channel(color.a);
    const Uint8 r = channel(color.r), g = channel(color.g), b = channel(color.b);
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    // SDL fills with streaming stores, quick for whole rows of the output but
    // several times slower than a plain copy for anything narrower.
    if (alpha == 255 && dst.w < outputW) {
        if (SDL_Texture* tile = solidTile(r, g, b)) {
            for (int y = dst.y; y < dst.y + dst.h; y += kTileSize) {
                for (int x = dst.x; x < dst.x + dst.w; x += kTileSize) {
                    const SDL_Rect to{x, y, std::min(kTileSize, dst.x + dst.w - x), std::min(kTileSize, dst.y + dst.h - y)};
                    const SDL_Rect from{0, 0, to.w, to.h};
                    SDL_RenderCopy(renderer_, tile, &from, &to);
                }
            }
            return;
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, alpha);
    SDL_RenderFillRect(renderer_, &dst);
}

// A square of one colour in the target's own format, the very value a fill
// would write; copying it is a copy of memory.
SDL_Texture* DrawListPainter::solidTile(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (!target) return nullptr;
    Uint32 format = 0;
    SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    const Uint32 key = (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    if (format != tileFormat_) {
        tiles_.clear();
        tileFormat_ = format;
    }
    if (auto it = tiles_.find(key); it != tiles_.end()) return it->second.get();
    SDL_PixelFormat* pixelFormat = SDL_AllocFormat(format);
    if (!pixelFormat) return nullptr;
    if (pixelFormat->BytesPerPixel != 4) {
        SDL_FreeFormat(pixelFormat);
        return nullptr;
    }
    const std::vector<Uint32> pixels(static_cast<std::size_t>(kTileSize) * kTileSize,
                                     SDL_MapRGBA(pixelFormat, r, g, b, 255));
    SDL_FreeFormat(pixelFormat);
    TexturePtr tile(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, kTileSize, kTileSize));
    if (!tile) return nullptr;
    SDL_UpdateTexture(tile.get(), nullptr, pixels.data(), kTileSize * 4);
    SDL_SetTextureBlendMode(tile.get(), SDL_BLENDMODE_NONE);
    if (tiles_.size() >= kMaxTiles) tiles_.clear();
    return tiles_.emplace(key, std::move(tile)).first->second.get();
}

void DrawListPainter::copy(SDL_Texture* texture, const BlitPlan* plan, const SDL_Rect& dst,
                           const engine::DrawItem& item, const Letterbox& letterbox) {
    if (fast_ && !reachesCanvas(dst, item, letterbox)) return;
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

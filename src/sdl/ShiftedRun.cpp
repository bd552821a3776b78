#include "sdl/ShiftedRun.h"

namespace sdl {
namespace {

// Whether `a` and `b` paint the same pixels wherever they are put: the same
// picture, unturned, in a box of the same output size.
bool samePicture(const engine::DrawItem& a, const engine::DrawItem& b, const PixelRect& ra, const PixelRect& rb) {
    if (a.kind == engine::DrawItem::Kind::Texture || a.rotation != 0.f || b.rotation != 0.f) return false;
    return a.kind == b.kind && ra.w == rb.w && ra.h == rb.h && a.color == b.color && a.shape == b.shape &&
           a.param == b.param && a.fontSize == b.fontSize && a.align == b.align && a.valign == b.valign &&
           a.text == b.text && a.texture == b.texture;
}

void include(std::optional<SDL_Rect>& area, const std::optional<SDL_Rect>& bounds) {
    if (!bounds) return;
    if (!area) {
        area = bounds;
        return;
    }
    SDL_Rect u;
    SDL_UnionRect(&*area, &*bounds, &u);
    area = u;
}

}  // namespace

std::optional<ShiftedRun> ShiftedRun::find(const std::vector<engine::DrawItem>& before,
                                           const std::vector<std::optional<SDL_Rect>>& beforeBounds,
                                           std::size_t beforeFrom, std::size_t beforeTo,
                                           const std::vector<engine::DrawItem>& after,
                                           const std::vector<std::optional<SDL_Rect>>& afterBounds,
                                           std::size_t afterFrom, std::size_t afterTo, const Letterbox& letterbox) {
    std::optional<SDL_Point> shift;
    std::optional<SDL_Rect> area;
    std::size_t i = beforeFrom, j = afterFrom;
    while (i < beforeTo || j < afterTo) {
        if (i < beforeTo && j < afterTo) {
            const PixelRect ra = letterbox.toOutput(before[i].rect), rb = letterbox.toOutput(after[j].rect);
            if (samePicture(before[i], after[j], ra, rb)) {
                const bool seen = beforeBounds[i] || afterBounds[j];
                const SDL_Point d{rb.x - ra.x, rb.y - ra.y};
                // Off the canvas in both frames, an item may have moved by
                // any amount: it shows nowhere.
                if (!seen || !shift || (shift->x == d.x && shift->y == d.y)) {
                    if (seen) shift = d;
                    include(area, beforeBounds[i]);
                    include(area, afterBounds[j]);
                    ++i;
                    ++j;
                    continue;
                }
            }
        }
        // An item that shows nowhere may come or go (a page switched on far
        // away); anything else breaks the run.
        if (i < beforeTo && !beforeBounds[i]) {
            ++i;
        } else if (j < afterTo && !afterBounds[j]) {
            ++j;
        } else {
            return std::nullopt;
        }
    }
    if (!shift || !area || (shift->x == 0 && shift->y == 0)) return std::nullopt;
    return ShiftedRun{shift->x, shift->y, *area};
}

}  // namespace sdl

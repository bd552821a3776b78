#include "sdl/ShiftedRun.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace sdl {
namespace {

// Whether `a` and `b` are one item, unturned, moved: the same picture, in a
// box of the same canvas size (which on screen may round a pixel larger or
// smaller).
bool sameItem(const engine::DrawItem& a, const engine::DrawItem& b) {
    if (a.kind == engine::DrawItem::Kind::Texture || a.rotation != 0.f || b.rotation != 0.f) return false;
    return a.kind == b.kind && a.rect.w == b.rect.w && a.rect.h == b.rect.h && a.color == b.color &&
           a.shape == b.shape && a.param == b.param && a.fontSize == b.fontSize && a.align == b.align &&
           a.valign == b.valign && a.text == b.text && a.texture == b.texture;
}

bool near(int a, int b) { return std::abs(a - b) <= 1; }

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
    struct Pair {
        std::size_t before, after;
        SDL_Point shift;
        bool resized;  // on screen: another picture, painted again
    };
    std::vector<Pair> pairs;  // of items that show in either frame
    std::optional<SDL_Point> first;
    std::optional<SDL_Rect> area;
    std::size_t i = beforeFrom, j = afterFrom;
    while (i < beforeTo || j < afterTo) {
        if (i < beforeTo && j < afterTo) {
            const PixelRect ra = letterbox.toOutput(before[i].rect), rb = letterbox.toOutput(after[j].rect);
            if (sameItem(before[i], after[j])) {
                const bool seen = beforeBounds[i] || afterBounds[j];
                const SDL_Point d{rb.x - ra.x, rb.y - ra.y};
                // Off the canvas in both frames, an item may have moved by
                // any amount: it shows nowhere. One that shows has moved with
                // the first, rounded the same way or not.
                if (!seen || !first || (near(d.x, first->x) && near(d.y, first->y))) {
                    if (seen) {
                        if (!first) first = d;
                        pairs.push_back({i, j, d, ra.w != rb.w || ra.h != rb.h});
                    }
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
    if (pairs.empty() || !area) return std::nullopt;
    // The shift most items share: nine at most, a pixel either way of the first.
    std::vector<std::pair<SDL_Point, std::size_t>> counts;
    for (const Pair& p : pairs) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) {
            return c.first.x == p.shift.x && c.first.y == p.shift.y;
        });
        if (it == counts.end()) {
            counts.push_back({p.shift, 1});
        } else {
            ++it->second;
        }
    }
    const SDL_Point shift =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    if (shift.x == 0 && shift.y == 0) return std::nullopt;
    ShiftedRun run{shift.x, shift.y, *area, {}};
    for (const Pair& p : pairs) {
        if (p.resized || p.shift.x != shift.x || p.shift.y != shift.y) {
            run.apart.push_back({beforeBounds[p.before], afterBounds[p.after]});
        }
    }
    return run;
}

}  // namespace sdl

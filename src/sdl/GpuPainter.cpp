/*
 * Paints a draw list onto the renderer's current target with as few calls as it can. A frame goes
 * from the cheapest way to the dearest: nothing when the target already shows the list, then
 * changed areas, with a moved run's pixels copied along, then a full pass that starts from a
 * snapshot or the background. What the target holds is remembered as the painted list plus the
 * bounds of its items, and the next frame is compared with both, so the two have to be updated
 * together. The bounds are clipped to canvas_, which paint() therefore sets before anything else
 * needs it.
 */
#include "sdl/GpuPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sdl/ColorBytes.h"
#include "sdl/ShiftedRun.h"

namespace sdl {
namespace {

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// The width is widened before the multiplication, so the product is computed as a long and not as
// an int.
long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

long area(const std::vector<SDL_Rect>& rects) {
    long total = 0;
    for (const SDL_Rect& r : rects) total += area(r);
    return total;
}

// Overlapping areas become one, so no pixel is painted twice; so do areas
// that waste little by being one.
void merge(std::vector<SDL_Rect>& areas) {
    // Each merge starts the search again, because the grown rectangle may now reach one that was
    // passed over before. Every merge removes an entry, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < areas.size() && !merged; ++j) {
                const SDL_Rect u = unite(areas[i], areas[j]);
                // The union may be a quarter larger than the two together. Two 10x10 squares side
                // by side with a gap of 5 have a union of 250 pixels, and 200 * 5 / 4 is 250, so
                // they merge; with a gap of 6 the union is 260 and they stay apart.
                if (SDL_HasIntersection(&areas[i], &areas[j]) || area(u) <= (area(areas[i]) + area(areas[j])) * 5 / 4) {
                    areas[i] = u;
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
}

// A texture that takes the target's pixels as they are, `w` x `h` at least,
// kept in `held` from one use to the next.
SDL_Texture* copyOfTarget(SDL_Renderer* renderer, TexturePtr& held, SDL_Texture* target, int w, int h, bool exact) {
    Uint32 format = 0;
    SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    Uint32 haveFormat = 0;
    int haveW = 0, haveH = 0;
    if (held) SDL_QueryTexture(held.get(), &haveFormat, nullptr, &haveW, &haveH);
    // With `exact` the size has to match, for a copy that is later stretched over the whole
    // target. Otherwise a larger texture will do, and a new one takes the larger of the old and
    // wanted sizes, so alternating sizes do not create a texture every time.
    const bool fits = exact ? haveW == w && haveH == h : haveW >= w && haveH >= h;
    if (!held || haveFormat != format || !fits) {
        held.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, exact ? w : std::max(haveW, w),
                                     exact ? h : std::max(haveH, h)));
        if (!held) return nullptr;
        // Copying out of the held texture must replace pixels, alpha included, and not blend them
        // with what is there.
        SDL_SetTextureBlendMode(held.get(), SDL_BLENDMODE_NONE);
    }
    return held.get();
}

// Copies `from` of `source` onto `to` of `destination`, unblended, and makes
// `back` the target again (a change of target forgets the clip).
void copyBetween(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect* from, SDL_Texture* destination,
                 const SDL_Rect* to, SDL_Texture* back) {
    // The source may be the target itself, whose blend mode matters to whoever shows it later, so
    // the mode is read here and put back at the end.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer, destination);
    SDL_RenderCopy(renderer, source, from, to);
    SDL_SetRenderTarget(renderer, back);
    SDL_SetTextureBlendMode(source, blend);
}

}  // namespace

// Only compares and paints nothing. The canvas comes from the same canvasOf() that paint() records
// with, so equal letterboxes compare equal.
bool GpuPainter::shows(const engine::DrawList& list, SDL_Texture* target, const Letterbox& letterbox) const {
    return painted_.holds(list, target, PaintSteps::canvasOf(letterbox));
}

// Tries the cheap ways first and falls through to a full pass. A null target, which is the window
// itself, gets neither the incremental way nor a snapshot.
Painter::Repaint GpuPainter::paint(const engine::DrawList& list, const Letterbox& letterbox) {
    const SDL_Rect canvas = PaintSteps::canvasOf(letterbox);
    canvas_ = canvas;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (shows(list, target, letterbox)) return {};
    // Another clear colour changes the pixels under every item, so it counts as another target:
    // `same` then stays 0, which also drops the snapshot below.
    const bool sameTarget = painted_.on(target, canvas) && painted_.list().clear == list.clear;
    // How many leading items are the ones the target holds now.
    std::size_t same = 0;
    if (sameTarget) {
        const auto& before = painted_.list().items;
        while (same < before.size() && same < list.items.size() && before[same] == list.items[same]) ++same;
    }
    // A snapshot that includes an item which has since changed is useless. One taken after 10
    // items survives while at least the first 10 are unchanged.
    if (snapshotItems_ > same || !target) snapshotItems_ = 0;

    if (sameTarget) {
        std::vector<std::optional<SDL_Rect>> bounds;
        if (const auto changes = changedAreas(list, bounds, letterbox)) {
            repaintAreas(list, bounds, *changes, letterbox);
            painted_.record(target, canvas, list);
            // changedAreas() reads these bounds by the index of the item in the recorded list, so
            // they have to be replaced whenever the list is.
            paintedBounds_ = std::move(bounds);
            std::vector<SDL_Rect> changed = changes->areas;
            // Moved pixels are new pixels at their destination too, so the caller is told of that
            // area along with the repainted ones.
            if (changes->move) changed.push_back(changes->move->to);
            return {true, std::move(changed)};
        }
    }

    std::size_t from = 0;
    // With a snapshot of 10 items, 14 unchanged and 40 in the list, the snapshot is copied, items
    // 10 to 13 are painted, a new snapshot is taken and items 14 to 39 follow. `from` is a copy
    // because keepSnapshot() changes snapshotItems_ during the loop.
    if (snapshotItems_ > 0) {
        // The snapshot is of the whole target, bars included, so no clip may cut its copy.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, snapshot_.get(), nullptr, nullptr);
        from = snapshotItems_;
    } else {
        steps_.paintBackground(list, canvas);
    }
    SDL_RenderSetClipRect(renderer_, &canvas);
    for (std::size_t i = from; i < list.items.size(); ++i) {
        // Items before `same` have held for two frames: likely to hold on.
        if (i == same && same > from && target) keepSnapshot(target, same, canvas);
        paintItem(list.items[i], letterbox);
    }
    // When the new list is just the beginning of the old one, the loop ends before `i` reaches
    // `same`, so the snapshot is taken here.
    if (same == list.items.size() && same > from && target) keepSnapshot(target, same, canvas);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (target) {
        painted_.record(target, canvas, list);
        paintedBounds_ = boundsOf(list, letterbox);
    } else {
        // The window's back buffer is not guaranteed to keep its pixels once it has been
        // presented, so nothing may be built on them in the next frame.
        painted_.forget();
    }
    return {true, std::nullopt};
}

// Both painting and the bounds go through here, so they agree on which items draw nothing:
// invisible ones, empty boxes, and texts or images without a texture.
std::optional<GpuPainter::Placed> GpuPainter::place(const engine::DrawItem& item, const Letterbox& letterbox) {
    // Blended at an alpha of 0 of 255 it changes no pixel: the last frames
    // of a fade.
    if (item.color.a <= 0.f || channel(item.color.a) == 0) return std::nullopt;
    const PixelRect r = letterbox.toOutput(item.rect);
    const SDL_Rect box{r.x, r.y, r.w, r.h};
    switch (item.kind) {
        case engine::DrawItem::Kind::Text: {
            const auto text = steps_.placeText(item, letterbox);
            if (!text) return std::nullopt;
            return Placed{text->second, text->first.texture, false};
        }
        case engine::DrawItem::Kind::Texture: {
            if (r.w <= 0 || r.h <= 0) return std::nullopt;
            SDL_Texture* texture = steps_.images().get(item.texture);
            if (!texture) return std::nullopt;
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            // An unturned image at its own size is copied pixel for pixel and can be cut anywhere.
            // A 64x64 image drawn 65 wide is resampled.
            return Placed{box, texture, item.rotation != 0.f || w != r.w || h != r.h};
        }
        case engine::DrawItem::Kind::Shape:
            if (r.w <= 0 || r.h <= 0) return std::nullopt;
            return Placed{box, nullptr, false};
    }
    return std::nullopt;
}

std::vector<std::optional<SDL_Rect>> GpuPainter::boundsOf(const engine::DrawList& list, const Letterbox& letterbox) {
    std::vector<std::optional<SDL_Rect>> bounds;
    bounds.reserve(list.items.size());
    for (const engine::DrawItem& item : list.items) bounds.push_back(boundsOf(item, letterbox));
    return bounds;
}

std::optional<SDL_Rect> GpuPainter::boundsOf(const engine::DrawItem& item, const Letterbox& letterbox) {
    const auto placed = place(item, letterbox);
    if (!placed) return std::nullopt;
    SDL_Rect dst = placed->dst;
    if (item.rotation != 0.f) {
        // The turned box, as SDL turns it (clockwise, y down), with room for
        // its filtering and rounding.
        const engine::Vec2 pivot = letterbox.toOutputPoint(item.pivot);
        // Item rotation is in degrees, counterclockwise on the screen, hence the minus sign. At
        // 90, c is 0 and s is -1, so a corner 10 to the right of the pivot lands 10 above it.
        const double angle = -item.rotation * 3.14159265358979323846 / 180.0;
        const double c = std::cos(angle), s = std::sin(angle);
        double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
        for (const int x : {dst.x, dst.x + dst.w}) {
            for (const int y : {dst.y, dst.y + dst.h}) {
                const double dx = x - pivot.x, dy = y - pivot.y;
                const double tx = pivot.x + dx * c - dy * s, ty = pivot.y + dx * s + dy * c;
                minX = std::min(minX, tx);
                maxX = std::max(maxX, tx);
                minY = std::min(minY, ty);
                maxY = std::max(maxY, ty);
            }
        }
        constexpr int kRoom = 3;
        const int x0 = static_cast<int>(std::floor(minX)) - kRoom, y0 = static_cast<int>(std::floor(minY)) - kRoom;
        // The width is the right edge less x0, so the room counts on both sides: minX 10.2 and
        // maxX 20.4 give x0 7, a right edge of 24 and a width of 17.
        dst = {x0, y0, static_cast<int>(std::ceil(maxX)) + kRoom - x0, static_cast<int>(std::ceil(maxY)) + kRoom - y0};
    }
    SDL_Rect inside;
    // An item wholly outside the canvas has no bounds, so it adds no area when it changes and is
    // skipped when areas are repainted.
    if (!SDL_IntersectRect(&dst, &canvas_, &inside)) return std::nullopt;
    return inside;
}

// Fills `bounds` for the new list as it goes, taking over the old bounds of unchanged items so
// that they need not be placed again. When it returns nullopt the caller works out all bounds
// afresh.
std::optional<GpuPainter::Changes> GpuPainter::changedAreas(const engine::DrawList& list,
                                                           std::vector<std::optional<SDL_Rect>>& bounds,
                                                           const Letterbox& letterbox) {
    const auto& before = painted_.list().items;
    const auto& beforeBounds = paintedBounds_;
    const auto& after = list.items;
    // Items kept at the start and at the end; between them, items that
    // changed in place or a run that was replaced.
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    // The tail stops short of the head, so no item is counted in both. From A B D to A X Y D the
    // head is 1 and the tail 1, leaving B to be replaced by X Y.
    std::size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;

    bounds.assign(after.size(), std::nullopt);
    for (std::size_t i = 0; i < head; ++i) bounds[i] = beforeBounds[i];
    for (std::size_t i = 0; i < tail; ++i) bounds[after.size() - 1 - i] = beforeBounds[before.size() - 1 - i];
    std::vector<SDL_Rect> areas;
    const auto add = [&](const std::optional<SDL_Rect>& r) {
        if (r) areas.push_back(*r);
    };
    const std::size_t beforeMiddle = before.size() - head - tail, afterMiddle = after.size() - head - tail;
    for (std::size_t k = 0; k < afterMiddle; ++k) {
        const std::size_t i = head + k;
        // Middles of equal length are compared place by place: an item that equals the one at its
        // own index is left alone even between two that changed.
        if (beforeMiddle == afterMiddle && before[i] == after[i]) {
            bounds[i] = beforeBounds[i];
            continue;
        }
        bounds[i] = boundsOf(after[i], letterbox);
        add(bounds[i]);
        // A changed item needs painting where it is now, and its old place needs whatever lay
        // beneath it.
        if (beforeMiddle == afterMiddle) add(beforeBounds[i]);
    }
    // With middles of different lengths the indexes no longer pair up, so the whole old run is
    // cleared as well as the new one painted.
    if (beforeMiddle != afterMiddle) {
        for (std::size_t k = 0; k < beforeMiddle; ++k) add(beforeBounds[head + k]);
    }
    merge(areas);
    Changes changes;
    // Moved pixels are copied twice: worth it where the items would
    // otherwise be painted again over at least as much.
    if (auto moved = moveOf(list, bounds, head, tail, letterbox); moved && area(moved->move->to) <= area(areas)) {
        changes = std::move(*moved);
        merge(changes.areas);
    } else {
        changes.areas = std::move(areas);
    }
    // A resampled image that is painted at all is painted whole.
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!bounds[i]) continue;
            bool touched = false;
            for (const SDL_Rect& a : changes.areas) {
                SDL_Rect inside;
                touched = touched || (SDL_IntersectRect(&a, &*bounds[i], &inside) && !SDL_RectEquals(&inside, &*bounds[i]));
            }
            if (!touched) continue;
            const auto placed = place(after[i], letterbox);
            if (!placed || !placed->resampled) continue;
            for (SDL_Rect& a : changes.areas) {
                SDL_Rect inside;
                if (SDL_IntersectRect(&a, &*bounds[i], &inside) && !SDL_RectEquals(&inside, &*bounds[i])) {
                    a = unite(a, *bounds[i]);
                    grown = true;
                }
            }
        }
        if (grown) merge(changes.areas);
    }
    // Past half the canvas, one pass over everything costs less than
    // testing every item against every area.
    if (area(changes.areas) * 2 > area(canvas_)) return std::nullopt;
    return changes;
}

// Offers the move as an alternative to repainting. The result holds the destination and the areas
// that must be painted after the pixels have moved.
std::optional<GpuPainter::Changes> GpuPainter::moveOf(const engine::DrawList& list,
                                                     const std::vector<std::optional<SDL_Rect>>& bounds,
                                                     std::size_t head, std::size_t tail, const Letterbox& letterbox) {
    const auto& before = painted_.list().items;
    const auto& after = list.items;
    const auto run = ShiftedRun::find(before, paintedBounds_, head, before.size() - tail, after, bounds, head,
                                      after.size() - tail, letterbox);
    if (!run) return std::nullopt;
    const SDL_Rect& all = run->area;
    const int dx = run->dx, dy = run->dy, stepX = std::abs(dx), stepY = std::abs(dy);
    // Only pixels whose source also lies in the area can be moved. An area at x 100, 40 wide, with
    // dx 3 gives a `to` at 103, 37 wide, and a `from` at 100; with dx -3 `to` starts at 100.
    const SDL_Rect to{all.x + std::max(dx, 0), all.y + std::max(dy, 0), all.w - stepX, all.h - stepY};
    if (to.w <= 0 || to.h <= 0) return std::nullopt;
    // The run's pixels carry what lay under them along: it must be the same
    // everywhere they go.
    int budget = kLookBack;
    if (!colourUnder(list, head, all, bounds, budget)) return std::nullopt;
    Changes changes{Move{to, dx, dy}, {}};
    // The uncovered edge is on the side the run left: for dx 3 a strip 3 wide at x 100, for dx -3
    // one at x 137. The strip for dy is just as wide as `to`, since the first strip already has
    // the corner.
    if (dx != 0) changes.areas.push_back({dx > 0 ? all.x : all.x + all.w - stepX, all.y, stepX, all.h});
    if (dy != 0) changes.areas.push_back({to.x, dy > 0 ? all.y : all.y + all.h - stepY, to.w, stepY});
    // What lies over the run, and what in it went its own way, is painted
    // again where it is and where the moved pixels carried it.
    const SDL_Rect from{to.x - dx, to.y - dy, to.w, to.h};
    const auto repaint = [&](const std::optional<SDL_Rect>& now, const std::optional<SDL_Rect>& was) {
        SDL_Rect part;
        if (now && SDL_IntersectRect(&*now, &to, &part)) changes.areas.push_back(part);
        if (was && SDL_IntersectRect(&*was, &from, &part)) changes.areas.push_back({part.x + dx, part.y + dy, part.w, part.h});
    };
    // Items above the run did not move, but their pixels were carried along with it: each is
    // painted again where it stands, and its carried image is painted over.
    for (std::size_t k = after.size() - tail; k < after.size(); ++k) repaint(bounds[k], bounds[k]);
    for (const ShiftedRun::Apart& item : run->apart) repaint(item.after, item.before);
    return changes;
}

// Goes by way of a second texture in two copies. If that texture cannot be made, it returns before
// touching the target.
bool GpuPainter::movePixels(SDL_Texture* target, const Move& move) {
    SDL_Texture* moving = copyOfTarget(renderer_, moving_, target, move.to.w, move.to.h, false);
    if (!moving) return false;
    const SDL_Rect held{0, 0, move.to.w, move.to.h};
    const SDL_Rect from{move.to.x - move.dx, move.to.y - move.dy, move.to.w, move.to.h};
    copyBetween(renderer_, target, &from, moving, &held, target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, moving, &held, &move.to);
    return true;
}

void GpuPainter::repaintAreas(const engine::DrawList& list, const std::vector<std::optional<SDL_Rect>>& bounds,
                              const Changes& changes, const Letterbox& letterbox) {
    std::vector<SDL_Rect> areas = changes.areas;
    // The move has to come first, since the areas paint over what it carried along. If it fails,
    // its destination becomes one more area to paint.
    if (changes.move && !movePixels(SDL_GetRenderTarget(renderer_), *changes.move)) areas.push_back(changes.move->to);
    for (const SDL_Rect& a : areas) {
        SDL_RenderSetClipRect(renderer_, &a);
        // What lies under the last opaque box over the whole area is
        // hidden: the area starts as its colour, from the item after it.
        SDL_Color start{channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255};
        std::size_t first = 0;
        // Here the budget counts only items that touch the area. Running out costs speed, not
        // correctness: the area then starts from the clear colour and every item touching it is
        // painted.
        int budget = kLookBack;
        for (std::size_t j = list.items.size(); j-- > 0 && budget > 0;) {
            if (!bounds[j] || !SDL_HasIntersection(&*bounds[j], &a)) continue;
            --budget;
            if (const auto colour = colourOver(list.items[j], a, letterbox)) {
                start = *colour;
                first = j + 1;
                break;
            }
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // The fill replaces the old pixels, so translucent items above it blend with a fresh
        // ground and not with their own last image.
        SDL_SetRenderDrawColor(renderer_, start.r, start.g, start.b, 255);
        SDL_RenderFillRect(renderer_, &a);
        for (std::size_t i = first; i < list.items.size(); ++i) {
            if (bounds[i] && SDL_HasIntersection(&*bounds[i], &a)) paintItem(list.items[i], letterbox);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Called in the middle of a full pass, when the target holds exactly the first `items` items. If
// no texture can be had, the pass goes on without a snapshot.
void GpuPainter::keepSnapshot(SDL_Texture* target, std::size_t items, const SDL_Rect& canvas) {
    int w = 0, h = 0;
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    SDL_Texture* snapshot = copyOfTarget(renderer_, snapshot_, target, w, h, true);
    if (!snapshot) {
        snapshotItems_ = 0;
        return;
    }
    copyBetween(renderer_, target, nullptr, snapshot, nullptr, target);
    // Changing the target dropped the clip, and the items still to come need it to stay off the
    // bars.
    SDL_RenderSetClipRect(renderer_, &canvas);
    snapshotItems_ = items;
}

void GpuPainter::paintItem(const engine::DrawItem& item, const Letterbox& letterbox) {
    const auto placed = place(item, letterbox);
    if (!placed || !reachesCanvas(placed->dst, item, letterbox)) return;
    if (placed->texture) {
        steps_.copy(placed->texture, placed->dst, item, letterbox);
    } else {
        paintShape(item, placed->dst, letterbox);
    }
}

void GpuPainter::paintShape(const engine::DrawItem& item, const SDL_Rect& dst, const Letterbox& letterbox) {
    // A rectangle's mask is covered everywhere: no mask to make.
    if (item.shape == engine::ShapeKind::Rect) {
        // A turned rectangle for which the white texture could not be made falls through to a mask
        // of its own below.
        if (item.rotation == 0.f) {
            fill(dst, item.color);
            return;
        }
        if (SDL_Texture* texture = white()) {
            steps_.copy(texture, dst, item, letterbox);
            return;
        }
    }
    if (item.rotation == 0.f && paintCorners(item, dst)) return;
    if (SDL_Texture* texture = steps_.shapes().get(item.shape, item.param, dst.w, dst.h)) {
        steps_.copy(texture, dst, item, letterbox);
    }
}

// A coarser test than boundsOf(), without the angle: it may let through an item that misses the
// canvas, which costs one call. A 60x80 box with its corner on a pivot at (100, 100) has radius
// 100 and reach 102, so the tested square starts at -2 and is 205 wide.
bool GpuPainter::reachesCanvas(const SDL_Rect& dst, const engine::DrawItem& item, const Letterbox& letterbox) const {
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

std::optional<SDL_Color> GpuPainter::colourUnder(const engine::DrawList& list, std::size_t index,
                                                 const SDL_Rect& region,
                                                 const std::vector<std::optional<SDL_Rect>>& bounds, int& budget) const {
    for (std::size_t j = index; j-- > 0;) {
        // Unlike in repaintAreas(), each item looked at counts, touching or not, and running out
        // means no answer, because a guessed colour would leave wrong pixels behind the moved run.
        if (--budget < 0) return std::nullopt;
        if (!bounds[j] || !SDL_HasIntersection(&*bounds[j], &region)) continue;
        const engine::DrawItem& item = list.items[j];
        // The topmost item that touches the region decides. If it is anything but an opaque,
        // unturned rectangle, the region may hold several colours and the move is given up.
        if (item.kind != engine::DrawItem::Kind::Shape || item.shape != engine::ShapeKind::Rect || item.rotation != 0.f ||
            channel(item.color.a) != 255) {
            return std::nullopt;
        }
        SDL_Rect covered;
        if (!SDL_IntersectRect(&*bounds[j], &region, &covered) || !SDL_RectEquals(&covered, &region)) return std::nullopt;
        return bytes(item.color);
    }
    return SDL_Color{channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255};
}

std::optional<SDL_Color> GpuPainter::colourOver(const engine::DrawItem& item, const SDL_Rect& region,
                                                const Letterbox& letterbox) {
    if (item.kind != engine::DrawItem::Kind::Shape || item.shape != engine::ShapeKind::Rect || item.rotation != 0.f ||
        channel(item.color.a) != 255) {
        return std::nullopt;
    }
    // The box comes from the item itself, so unlike colourUnder() this needs no bounds.
    const PixelRect r = letterbox.toOutput(item.rect);
    const SDL_Rect box{r.x, r.y, r.w, r.h};
    SDL_Rect covered;
    if (!SDL_IntersectRect(&box, &region, &covered) || !SDL_RectEquals(&covered, &region)) return std::nullopt;
    return bytes(item.color);
}

// Where the tinted white texture would be fully opaque it draws the tint
// itself, and blending with the tint's alpha is the same sum a fill computes.
void GpuPainter::fill(const SDL_Rect& dst, const engine::Color& color) {
    const SDL_Color c = bytes(color);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &dst);
}

SDL_Texture* GpuPainter::white() {
    // Made on first use and then kept; after a failure the next call tries again.
    if (!white_) {
        white_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
        if (!white_) return nullptr;
        const Uint32 pixel = 0xFFFFFFFFu;
        SDL_UpdateTexture(white_.get(), nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(white_.get(), SDL_ScaleModeLinear);
    }
    return white_.get();
}

// Draws up to seven pieces that do not overlap, as a translucent colour would show darker or
// lighter where two of them met.
bool GpuPainter::paintCorners(const engine::DrawItem& item, const SDL_Rect& dst) {
    // The limit is on the area: 256x256 is just large enough, while 300x200, at 60000 pixels, gets
    // an ordinary mask.
    if (static_cast<long>(dst.w) * dst.h < kCornersFrom) return false;
    const auto corners = steps_.shapes().corners(item.shape, item.param, dst.w, dst.h);
    if (!corners) return false;
    // The tint stays with the texture between copies, so it is set for each item before its
    // corners are drawn.
    SDL_SetTextureColorMod(corners->texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(corners->texture, channel(item.color.a));
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    // `from` null: a covered part, filled.
    const auto piece = [&](const SDL_Rect& to, std::optional<SDL_Rect> from) {
        // Pieces that are empty, as the middle is when the corners fill the width, or that lie
        // outside the clip cost no call.
        if (to.w <= 0 || to.h <= 0 || (clipped && !SDL_HasIntersection(&to, &clip))) return;
        if (from) {
            SDL_RenderCopy(renderer_, corners->texture, &*from, &to);
        } else {
            fill(to, item.color);
        }
    };
    // The texture holds the four corners edge to edge, 2w wide and top + bottom high. For a
    // 400x300 box at (0, 0) with corners of 20 each way, `right` is 380 and `low` 280; the fills
    // are 360x20 above and below and 400x260 between.
    const int w = corners->width, top = corners->top, bottom = corners->bottom;
    const int right = dst.x + dst.w - w, low = dst.y + dst.h - bottom;
    piece({dst.x, dst.y, w, top}, SDL_Rect{0, 0, w, top});
    piece({right, dst.y, w, top}, SDL_Rect{w, 0, w, top});
    piece({dst.x, low, w, bottom}, SDL_Rect{0, top, w, bottom});
    piece({right, low, w, bottom}, SDL_Rect{w, top, w, bottom});
    piece({dst.x + w, dst.y, dst.w - 2 * w, top}, std::nullopt);
    piece({dst.x, dst.y + top, dst.w, dst.h - top - bottom}, std::nullopt);
    piece({dst.x + w, low, dst.w - 2 * w, bottom}, std::nullopt);
    return true;
}

}  // namespace sdl

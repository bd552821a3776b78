/*
 * Paints a list of draw items with SDL and, in the fast mode on a texture target, reuses as much
 * of the previous frame as it can. Each new list is compared with the one in painted_, which
 * describes what the target holds: an equal list paints nothing, a small change repaints a few
 * areas, sometimes after shifting pixels that merely moved, and the rest is a full pass that can
 * start from a snapshot of the leading items. All items end in paintItem, which picks the cheapest
 * way to draw the same picture. The bounds are cut to canvas_, so paint sets it first. painted_,
 * its bounds and the snapshot count must keep matching the real pixels, or later frames build on a
 * wrong picture.
 */
#include "sdl/DrawListPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdl/ColorBytes.h"
#include "sdl/ShiftedRun.h"
#include "sdl/TurnedMask.h"

namespace sdl {
namespace {

// What SDL's blended fill leaves on an opaque pixel: the same sums, rounded
// down as SDL rounds them.
SDL_Color over(SDL_Color under, const engine::Color& color) {
    // Both products are divided and cut separately, not their sum: 200 at alpha 128 over 100 gives
    // 12700 / 255 = 49 plus 25600 / 255 = 100, so 149, although the exact blend is a little above
    // 150.
    const SDL_Color c = bytes(color);
    const auto mix = [a = unsigned{c.a}](unsigned below, unsigned above) {
        return static_cast<Uint8>((255u - a) * below / 255u + above * a / 255u);
    };
    return {mix(under.r, c.r), mix(under.g, c.g), mix(under.b, c.b), 255};
}

}  // namespace

// A failed query or a missing name counts as not software, which keeps the shortcuts that copy the
// software renderer's arithmetic switched off.
bool DrawListPainter::isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

// Gives back a default Repaint when the target already shows the list, true with the changed areas
// after a partial repaint, and true without areas when everything was painted.
DrawListPainter::Repaint DrawListPainter::paint(const engine::DrawList& list, const Letterbox& letterbox) {
    const PixelRect v = letterbox.viewport();
    const SDL_Rect canvas{v.x, v.y, v.w, v.h};
    // Set before anything asks for bounds, since boundsOf and reachesCanvas cut against it.
    canvas_ = canvas;
    turnedShapes_.setScale(letterbox.scale());
    turnedShapes_.nextFrame();
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    // Without a texture target there is no earlier picture to build on, so every item is painted,
    // and painted_ goes on describing the texture it was recorded for.
    if (!fast_ || !target) {
        paintBackground(list, canvas);
        SDL_RenderSetClipRect(renderer_, &canvas);
        for (std::size_t i = 0; i < list.items.size(); ++i) paintItem(list, i, letterbox);
        SDL_RenderSetClipRect(renderer_, nullptr);
        return {true, std::nullopt};
    }

    int targetW = 0, targetH = 0;
    SDL_QueryTexture(target, nullptr, nullptr, &targetW, &targetH);
    const bool sameTarget = paintedOn(target, canvas);
    if (shows(list, target, letterbox)) return {};
    // How many leading items are the ones the target holds now.
    std::size_t same = 0;
    // With A B C held and A B D asked for, this counts 2. It stays 0 when the target, the canvas
    // or the clear colour differs.
    if (sameTarget && painted_->list.clear == list.clear) {
        const auto& before = painted_->list.items;
        while (same < before.size() && same < list.items.size() && before[same] == list.items[same]) ++same;
    }
    // The snapshot holds the first snapshotItems_ items of an earlier list. If one of them has
    // changed, or the target has, its pixels are of no use. A snapshot of fewer items than still
    // match remains valid.
    if (snapshotItems_ > same) snapshotItems_ = 0;

    std::vector<std::optional<SDL_Rect>> bounds;
    if (sameTarget && painted_->list.clear == list.clear) {
        if (const auto changes = changedAreas(list, bounds, letterbox)) {
            repaintAreas(list, bounds, *changes, letterbox);
            // Replaced after the comparison and the repaint, since changedAreas reads the old list
            // and bounds. Target, size and canvas need no update: paintedOn has just found them
            // equal.
            painted_->list = list;
            painted_->bounds = std::move(bounds);
            std::vector<SDL_Rect> changed = changes->areas;
            // The moved pixels differ from the last frame too, so the caller must hear of them
            // even though no item was painted there.
            if (changes->move) changed.push_back(changes->move->to);
            return {true, std::move(changed)};
        }
    }

    std::size_t from = 0;
    if (snapshotItems_ > 0) {
        // The snapshot has the target's full size and includes the background and the bars, so it
        // is copied with the clip off and takes the place of paintBackground.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, snapshot_.get(), nullptr, nullptr);
        from = snapshotItems_;
    } else {
        paintBackground(list, canvas);
    }
    SDL_RenderSetClipRect(renderer_, &canvas);
    // With A B C D before and A B C E now, the pass stops after C to take the snapshot and then
    // paints E. If the next frame changes the last item again, it starts at item 3.
    for (std::size_t i = from; i < list.items.size(); ++i) {
        // Items before `same` have held for two frames: likely to hold on.
        if (i == same && same > from) keepSnapshot(target, same, canvas);
        paintItem(list, i, letterbox);
    }
    // When the new list is just the beginning of the old one, the loop ends before it reaches
    // index `same`, so the snapshot is taken here.
    if (same == list.items.size() && same > from) keepSnapshot(target, same, canvas);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Recorded after the whole pass, with fresh bounds for each item, as the base for the next
    // comparison.
    painted_ = Painted{target, targetW, targetH, canvas, list, boundsOf(list, letterbox)};
    return {true, std::nullopt};
}

// The stored target is used just for comparing addresses. The canvas has to match as well, because
// item positions and stored bounds are output pixels that depend on it.
bool DrawListPainter::paintedOn(SDL_Texture* target, const SDL_Rect& canvas) const {
    if (!painted_ || !target || painted_->target != target) return false;
    // A new frame texture (a resized window) may come back at the old address.
    int w = 0, h = 0;
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    return painted_->width == w && painted_->height == h && painted_->canvas.x == canvas.x &&
           painted_->canvas.y == canvas.y && painted_->canvas.w == canvas.w && painted_->canvas.h == canvas.h;
}

// True when painting the list again would leave the target as it is. Order counts: the same items
// in another order are another picture.
bool DrawListPainter::shows(const engine::DrawList& list, SDL_Texture* target, const Letterbox& letterbox) const {
    const PixelRect v = letterbox.viewport();
    // Where the picture is shown is the window's business (FrameShift).
    return fast_ && paintedOn(target, {v.x, v.y, v.w, v.h}) && painted_->list.clear == list.clear &&
           painted_->list.items == list.items;
}

namespace {

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

long area(const std::vector<SDL_Rect>& rects) {
    long total = 0;
    for (const SDL_Rect& r : rects) total += area(r);
    return total;
}

// Overlapping areas become one, so no pixel is painted twice; so do areas
// that waste little by being one.
void merge(std::vector<SDL_Rect>& areas) {
    // The search starts over after each join, since the larger area may now meet one it was clear
    // of before. It ends because each join removes an entry.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < areas.size() && !merged; ++j) {
                const SDL_Rect u = unite(areas[i], areas[j]);
                // Joining may waste up to a quarter. Two 10 x 10 areas with a gap of 5 make 25 x
                // 10 = 250, which equals 200 * 5 / 4, so they join; with a gap of 6 they stay
                // apart.
                if (SDL_HasIntersection(&areas[i], &areas[j]) || area(u) <= (area(areas[i]) + area(areas[j])) * 5 / 4) {
                    areas[i] = u;
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
}

}  // namespace

// Finds the areas that differ between the held list and the new one, and fills `bounds` for each
// new item on the way. The caller must have checked that target, canvas and clear colour are
// unchanged. No result means a full pass is the better choice.
std::optional<DrawListPainter::Changes> DrawListPainter::changedAreas(const engine::DrawList& list,
                                                                     std::vector<std::optional<SDL_Rect>>& bounds,
                                                                     const Letterbox& letterbox) {
    const auto& before = painted_->list.items;
    const auto& beforeBounds = painted_->bounds;
    const auto& after = list.items;
    // Items kept at the start and at the end; between them, items that
    // changed in place or a run that was replaced.
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    // The tail may not reach into the head. With A A before and A now, the head takes 1 and leaves
    // 0 for the tail; counting that A twice would make the unsigned middle counts below wrap
    // around.
    std::size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;

    bounds.assign(after.size(), std::nullopt);
    // Unchanged items keep their stored bounds, which saves laying out their text and turning
    // their corners again.
    for (std::size_t i = 0; i < head; ++i) bounds[i] = beforeBounds[i];
    for (std::size_t i = 0; i < tail; ++i) bounds[after.size() - 1 - i] = beforeBounds[before.size() - 1 - i];
    std::vector<SDL_Rect> areas;
    const auto add = [&](const std::optional<SDL_Rect>& r) {
        if (r) areas.push_back(*r);
    };
    // With A B C D before and A X C D now, the head is 1, the tail 2 and both middles 1, so B and
    // X are compared as one item changed in place.
    const std::size_t beforeMiddle = before.size() - head - tail, afterMiddle = after.size() - head - tail;
    for (std::size_t k = 0; k < afterMiddle; ++k) {
        const std::size_t i = head + k;
        // Equal middle lengths mean the same index names the same slot in both lists, so unchanged
        // items between two changed ones drop out here.
        if (beforeMiddle == afterMiddle && before[i] == after[i]) {
            bounds[i] = beforeBounds[i];
            continue;
        }
        bounds[i] = boundsOf(after[i], letterbox);
        add(bounds[i]);
        // The old place needs painting as well as the new one, or an item that moved would leave
        // its former picture behind.
        if (beforeMiddle == afterMiddle) add(beforeBounds[i]);
    }
    if (beforeMiddle != afterMiddle) {
        // Where the lengths differ the slots no longer pair up, so each old item of the middle
        // gives its area, as each new one did above.
        for (std::size_t k = 0; k < beforeMiddle; ++k) add(beforeBounds[head + k]);
    }
    merge(areas);
    Changes changes;
    // Moved pixels are copied twice: worth it where the items would
    // otherwise be painted again over at least as much.
    if (auto moved = moveOf(list, bounds, head, tail, letterbox); moved && area(moved->move->to) <= area(areas)) {
        // The areas that come with a move replace the plain ones: they cover what the shifted
        // pixels leave wrong.
        changes = std::move(*moved);
        merge(changes.areas);
    } else {
        changes.areas = std::move(areas);
    }
    // A scaled image that is painted at all is painted whole.
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!bounds[i] || !scaled(after[i], letterbox)) continue;
            for (SDL_Rect& a : changes.areas) {
                SDL_Rect inside;
                // An image partly outside the canvas counts as whole once its visible part is
                // inside, because its bounds are already cut. Growing an area can cut into another
                // scaled image, so the search repeats until nothing grows.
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

// Looks for a run of items that all shifted by the same step and plans to shift their pixels
// instead of painting them. The areas in the result are what has to be painted after that shift.
std::optional<DrawListPainter::Changes> DrawListPainter::moveOf(const engine::DrawList& list,
                                                               const std::vector<std::optional<SDL_Rect>>& bounds,
                                                               std::size_t head, std::size_t tail,
                                                               const Letterbox& letterbox) {
    const auto& before = painted_->list.items;
    const auto& after = list.items;
    const auto run = ShiftedRun::find(before, painted_->bounds, head, before.size() - tail, after, bounds, head,
                                      after.size() - tail, letterbox);
    if (!run) return std::nullopt;
    const SDL_Rect& all = run->area;
    const int dx = run->dx, dy = run->dy, stepX = std::abs(dx), stepY = std::abs(dy);
    // The part of the run's area whose source also lies inside it. An area from 0 to 100 shifted
    // right by 10 gives 10 to 100, copied from 0 to 90; shifted left by 10 it gives 0 to 90,
    // copied from 10 to 100.
    const SDL_Rect to{all.x + std::max(dx, 0), all.y + std::max(dy, 0), all.w - stepX, all.h - stepY};
    // A shift as long as the area itself leaves no pixels to carry over.
    if (to.w <= 0 || to.h <= 0) return std::nullopt;
    // The run's pixels carry what lay under them along: it must be the same
    // everywhere they go.
    int budget = kLookBack;
    // The look goes from `head` down, so it covers the items below the run. An unknown colour
    // means pixels of some other picture might be dragged along, and the move is given up.
    if (!colourUnder(list, head, all, letterbox, budget)) return std::nullopt;
    Changes changes{Move{to, dx, dy}, {}};
    // The strips the shift uncovers, on the side the run came from. The second one is as wide as
    // `to`, not as the whole area, so the two do not overlap in the corner.
    if (dx != 0) changes.areas.push_back({dx > 0 ? all.x : all.x + all.w - stepX, all.y, stepX, all.h});
    if (dy != 0) changes.areas.push_back({to.x, dy > 0 ? all.y : all.y + all.h - stepY, to.w, stepY});
    // What lies over the run, and what in it went its own way, is painted
    // again where it is and where the moved pixels carried it.
    const SDL_Rect from{to.x - dx, to.y - dy, to.w, to.h};
    const auto repaint = [&](const std::optional<SDL_Rect>& now, const std::optional<SDL_Rect>& was) {
        SDL_Rect part;
        if (now && SDL_IntersectRect(&*now, &to, &part)) changes.areas.push_back(part);
        // An item 20 wide that stays at x 50 above a run shifted by 10 has its old picture carried
        // to x 60, so that place is painted again besides its own.
        if (was && SDL_IntersectRect(&*was, &from, &part)) changes.areas.push_back({part.x + dx, part.y + dy, part.w, part.h});
    };
    // Items of the tail have not changed, so one box serves as both their present and their former
    // place.
    for (std::size_t k = after.size() - tail; k < after.size(); ++k) repaint(bounds[k], bounds[k]);
    for (const ShiftedRun::Apart& item : run->apart) repaint(item.after, item.before);
    return changes;
}

// Shifts pixels by way of a second texture, since the target cannot be read and drawn to at once.
// It must be the current render target and is so again afterwards. On false no pixel has changed,
// and the caller has to paint the place instead.
bool DrawListPainter::movePixels(SDL_Texture* target, const Move& move) {
    Uint32 format = 0;
    SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    Uint32 haveFormat = 0;
    int haveW = 0, haveH = 0;
    if (moving_) SDL_QueryTexture(moving_.get(), &haveFormat, nullptr, &haveW, &haveH);
    if (!moving_ || haveFormat != format || haveW < move.to.w || haveH < move.to.h) {
        // The texture grows to the largest width and height asked for so far, so moves of varying
        // size do not make a new one each time.
        moving_.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, std::max(haveW, move.to.w),
                                        std::max(haveH, move.to.h)));
        if (!moving_) return false;
        SDL_SetTextureBlendMode(moving_.get(), SDL_BLENDMODE_NONE);
    }
    const SDL_Rect held{0, 0, move.to.w, move.to.h};
    const SDL_Rect from{move.to.x - move.dx, move.to.y - move.dy, move.to.w, move.to.h};
    SDL_BlendMode targetBlend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(target, &targetBlend);
    // Without this the target would be copied by its own blend mode, mixing with what the helper
    // texture held. The earlier mode is put back below.
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, moving_.get());
    SDL_RenderCopy(renderer_, target, &from, &held);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(target, targetBlend);
    // A clip left on would cut off part of the move.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, moving_.get(), &held, &move.to);
    return true;
}

// Expects the pixels outside the changes to be right already and brings the rest up to date. The
// move comes first, because the areas are painted over what it leaves.
void DrawListPainter::repaintAreas(const engine::DrawList& list, const std::vector<std::optional<SDL_Rect>>& bounds,
                                   const Changes& changes, const Letterbox& letterbox) {
    std::vector<SDL_Rect> areas = changes.areas;
    // A move that could not be made turns into one more area to paint. It may overlap the others,
    // which does no harm: each area begins with an opaque fill, so translucent items are never
    // blended onto their own result.
    if (changes.move && !movePixels(SDL_GetRenderTarget(renderer_), *changes.move)) areas.push_back(changes.move->to);
    for (const SDL_Rect& a : areas) {
        SDL_RenderSetClipRect(renderer_, &a);
        // What lies under the last item that leaves the whole area one colour
        // is hidden: the area starts as that colour, from the item after it.
        SDL_Color start{channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255};
        std::size_t first = 0;
        int budget = kLookBack;
        // Goes from the top item down. Just the items that meet the area use up the budget, and
        // colourOver takes from the same budget when it looks further down. When it runs out, the
        // area starts from the clear colour and all items in it are painted.
        for (std::size_t j = list.items.size(); j-- > 0 && budget > 0;) {
            if (!bounds[j] || !SDL_HasIntersection(&*bounds[j], &a)) continue;
            --budget;
            if (const auto colour = colourOver(list, j, a, letterbox, budget)) {
                start = *colour;
                // With a background, a panel that covers the area and a label on top, the area
                // starts as the panel's colour and the label alone is painted.
                first = j + 1;
                break;
            }
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, start.r, start.g, start.b, 255);
        SDL_RenderFillRect(renderer_, &a);
        for (std::size_t i = first; i < list.items.size(); ++i) {
            // Items that reach past the area are cut by the clip, so their other pixels are not
            // blended a second time.
            if (bounds[i] && SDL_HasIntersection(&*bounds[i], &a)) paintItem(list, i, letterbox);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

std::vector<std::optional<SDL_Rect>> DrawListPainter::boundsOf(const engine::DrawList& list, const Letterbox& letterbox) {
    std::vector<std::optional<SDL_Rect>> bounds;
    bounds.reserve(list.items.size());
    for (const engine::DrawItem& item : list.items) bounds.push_back(boundsOf(item, letterbox));
    return bounds;
}

// The pixels on the canvas the item can change, or nothing if it changes none. The box may be
// larger than the true picture but must not be smaller, because partial repaints skip items by it.
std::optional<SDL_Rect> DrawListPainter::boundsOf(const engine::DrawItem& item, const Letterbox& letterbox) {
    // The same test by which paintItem skips an item in the fast mode: an alpha of 0.001 gives
    // 0.255 and rounds to 0.
    if (channel(item.color.a) == 0) return std::nullopt;
    SDL_Rect dst;
    if (item.kind == engine::DrawItem::Kind::Text) {
        // Text is measured by its laid-out picture, not by its box, since the two can differ in
        // size.
        const auto placed = placeText(item, letterbox);
        if (!placed) return std::nullopt;
        dst = placed->second;
    } else {
        const PixelRect r = letterbox.toOutput(item.rect);
        if (r.w <= 0 || r.h <= 0) return std::nullopt;
        dst = {r.x, r.y, r.w, r.h};
    }
    if (item.rotation != 0.f) {
        // The turned box, as SDL turns it (clockwise, y down), with room for
        // its filtering and rounding.
        const engine::Vec2 pivot = letterbox.toOutputPoint(item.pivot);
        const double angle = -item.rotation * 3.14159265358979323846 / 180.0;
        const double c = std::cos(angle), s = std::sin(angle);
        double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
        for (const int x : {dst.x, dst.x + dst.w}) {
            for (const int y : {dst.y, dst.y + dst.h}) {
                const double dx = x - pivot.x, dy = y - pivot.y;
                // With a rotation of 90 the angle is -90, so c is 0 and s is -1: a corner 10 to
                // the right of the pivot lands 10 above it, counter-clockwise on the screen.
                const double tx = pivot.x + dx * c - dy * s, ty = pivot.y + dx * s + dy * c;
                minX = std::min(minX, tx);
                maxX = std::max(maxX, tx);
                minY = std::min(minY, ty);
                maxY = std::max(maxY, ty);
            }
        }
        constexpr int kRoom = 3;
        const int x0 = static_cast<int>(std::floor(minX)) - kRoom, y0 = static_cast<int>(std::floor(minY)) - kRoom;
        dst = {x0, y0, static_cast<int>(std::ceil(maxX)) + kRoom - x0, static_cast<int>(std::ceil(maxY)) + kRoom - y0};
    }
    SDL_Rect inside;
    // An item wholly off the canvas has no bounds, so changes to it cost no painting.
    if (!SDL_IntersectRect(&dst, &canvas_, &inside)) return std::nullopt;
    return inside;
}

// Tells whether an image is drawn other than pixel for pixel. An image that is not available
// counts as unscaled, since paintItem draws nothing for it.
bool DrawListPainter::scaled(const engine::DrawItem& item, const Letterbox& letterbox) {
    if (item.kind != engine::DrawItem::Kind::Texture) return false;
    SDL_Texture* texture = images_.get(item.texture);
    if (!texture) return false;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const PixelRect r = letterbox.toOutput(item.rect);
    return item.rotation != 0.f || w != r.w || h != r.h;
}

void DrawListPainter::paintBackground(const engine::DrawList& list, const SDL_Rect& canvas) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    // Clearing pixels the canvas covers anyway would double the cost of
    // every frame's background.
    if (!fast_ || canvas.x > 0 || canvas.y > 0 || canvas.x + canvas.w < outputW || canvas.y + canvas.h < outputH) {
        // Black for the bars beside the canvas, which no item paints.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255);
    SDL_RenderFillRect(renderer_, &canvas);
}

// Copies the target as it stands in the middle of a pass, so it must hold exactly the first
// `items` items at the time of the call. The pass goes on afterwards on the same target.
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
            // Without a texture the count must be 0, or the next full pass would start from a
            // picture that does not exist.
            snapshotItems_ = 0;
            return;
        }
        SDL_SetTextureBlendMode(snapshot_.get(), SDL_BLENDMODE_NONE);
    }
    SDL_BlendMode targetBlend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(target, &targetBlend);
    // Blending is off so that the copy is exact and nothing of an older snapshot shows through.
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, snapshot_.get());
    SDL_RenderCopy(renderer_, target, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(target, targetBlend);
    // A change of target forgets the clip.
    SDL_RenderSetClipRect(renderer_, &canvas);
    snapshotItems_ = items;
}

// Tries the cheap ways first and falls through to the general one, the shape's mask. Each shortcut
// has to return, or the item would be drawn twice. In a partial repaint the clip limits the
// result.
void DrawListPainter::paintItem(const engine::DrawList& list, std::size_t index, const Letterbox& letterbox) {
    const engine::DrawItem& item = list.items[index];
    if (item.color.a <= 0.f) return;
    // Blended at an alpha of 0 of 255 it changes no pixel: the last frames of
    // a fade.
    if (fast_ && channel(item.color.a) == 0) return;
    if (item.kind == engine::DrawItem::Kind::Text) {
        paintText(item, letterbox);
        return;
    }
    const PixelRect r = letterbox.toOutput(item.rect);
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    if (item.kind == engine::DrawItem::Kind::Texture) {
        // An image that cannot be had is left out, and the rest of the list goes on.
        if (SDL_Texture* texture = images_.get(item.texture)) copy(texture, nullptr, dst, item, letterbox);
        return;
    }
    // A rectangle's mask is covered everywhere: skip making it.
    if (fast_ && item.shape == engine::ShapeKind::Rect && item.rotation == 0.f) {
        // Blending a translucent fill costs SDL many times an opaque one; over
        // one colour, the blend is one colour too.
        SDL_Rect region;
        // The colour below has to be uniform just on the canvas, since the parts of the item
        // outside it are not seen.
        if (software_ && channel(item.color.a) < 255 && SDL_IntersectRect(&dst, &canvas_, &region)) {
            int budget = kLookBack;
            if (const auto under = colourUnder(list, index, region, letterbox, budget)) {
                // A black cover at alpha 128 over a plain 200 becomes an opaque fill of 99, from
                // 127 * 200 / 255.
                fill(dst, over(*under, item.color));
                return;
            }
        }
        fill(dst, item.color);
        return;
    }
    if (fast_ && !reachesCanvas(dst, item, letterbox)) return;  // not even a mask to make
    // Unturned rectangles have returned above, so this is a turned one: a single white pixel
    // stretched to its size serves instead of a mask of its own.
    if (fast_ && !software_ && item.shape == engine::ShapeKind::Rect) {
        if (SDL_Texture* texture = white()) {
            copy(texture, nullptr, dst, item, letterbox);
            return;
        }
    }
    if (fast_ && !software_ && item.rotation == 0.f && paintCorners(item, dst)) return;
    // The last argument is true just where copy may turn the mask itself, for which it needs the
    // coverage values in shape->alpha.
    if (const auto shape = shapes_.get(item.shape, item.param, r.w, r.h, fast_ && item.rotation != 0.f)) {
        copy(shape->texture, shape->plan, dst, item, letterbox, shape->alpha);
    }
}

// Gives the text's picture with its place on the output. boundsOf and paintText share it, so the
// measured place and the painted one cannot drift apart.
std::optional<std::pair<TextTexture, SDL_Rect>> DrawListPainter::placeText(const engine::DrawItem& item,
                                                                         const Letterbox& letterbox) {
    const PixelRect box = letterbox.toOutput(item.rect);
    // The text is made at its final pixel size and never stretched: a font size of 20 at a scale
    // of 1.5 asks for 30.
    const int pixelSize = static_cast<int>(std::lround(item.fontSize * letterbox.scale()));
    const auto text = texts_.get(item.text, pixelSize, std::max(box.w, 0), item.align, std::max(box.h, 0));
    if (!text) return std::nullopt;
    int x = box.x;
    // A text wider than its box hangs over both sides equally: 120 in a box of 100 starts 10 to
    // the left of it.
    if (item.align == engine::TextAlign::Center) x += (box.w - text->width) / 2;
    if (item.align == engine::TextAlign::Right) x += box.w - text->width;
    int y = box.y;
    if (item.valign == engine::TextVAlign::Middle) y += (box.h - text->height) / 2;
    if (item.valign == engine::TextVAlign::Bottom) y += box.h - text->height;
    return std::pair{*text, SDL_Rect{x, y, text->width, text->height}};
}

void DrawListPainter::paintText(const engine::DrawItem& item, const Letterbox& letterbox) {
    if (const auto placed = placeText(item, letterbox)) {
        // No coverage values are passed, so turned text is left to SDL's own rotation.
        copy(placed->first.texture, placed->first.plan, placed->second, item, letterbox);
    }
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
        // An item of 60 x 80 turned about its centre has a radius of 50 and a reach of 52,
        // whatever its angle. The circle is a rough outer limit, so true may still mean that
        // nothing shows.
        const int reach = static_cast<int>(std::ceil(radius)) + 2;
        bounds = {static_cast<int>(std::floor(pivot.x)) - reach, static_cast<int>(std::floor(pivot.y)) - reach,
                  2 * reach + 1, 2 * reach + 1};
    }
    return SDL_HasIntersection(&bounds, &canvas_) == SDL_TRUE;
}

// Tells the one opaque colour that the items below `index` leave across the region. No result
// means the colour is unknown or not uniform. The first item down that meets the region decides,
// through colourOver.
std::optional<SDL_Color> DrawListPainter::colourUnder(const engine::DrawList& list, std::size_t index,
                                                      const SDL_Rect& region, const Letterbox& letterbox, int& budget) {
    for (std::size_t j = index; j-- > 0;) {
        // Items that miss the region count too, because finding their bounds is the costly part.
        // The budget is shared by reference with colourOver, so the calls between the two cannot
        // run on without end.
        if (--budget < 0) return std::nullopt;
        const auto bounds = boundsOf(list.items[j], letterbox);
        if (bounds && SDL_HasIntersection(&*bounds, &region)) return colourOver(list, j, region, letterbox, budget);
    }
    // No item below touches the region, so the clear colour still shows.
    return SDL_Color{channel(list.clear.r), channel(list.clear.g), channel(list.clear.b), 255};
}

// Tells the colour of the region once this item is painted. It is known just for an unturned
// rectangle that covers the region entirely, since anything else may leave several colours.
std::optional<SDL_Color> DrawListPainter::colourOver(const engine::DrawList& list, std::size_t index,
                                                     const SDL_Rect& region, const Letterbox& letterbox, int& budget) {
    const engine::DrawItem& item = list.items[index];
    if (item.kind != engine::DrawItem::Kind::Shape || item.shape != engine::ShapeKind::Rect || item.rotation != 0.f) {
        return std::nullopt;
    }
    const PixelRect r = letterbox.toOutput(item.rect);
    const SDL_Rect box{r.x, r.y, r.w, r.h};
    SDL_Rect covered;
    if (!SDL_IntersectRect(&box, &region, &covered) || !SDL_RectEquals(&covered, &region)) return std::nullopt;
    const SDL_Color own = bytes(item.color);
    // An opaque rectangle hides what is below, so there is no need to look further.
    if (own.a == 255) return own;
    // `over` repeats the software renderer's sums. Another renderer may round differently, and the
    // fill would then not match a real blend.
    if (!software_) return std::nullopt;
    const auto under = colourUnder(list, index, region, letterbox, budget);
    return under ? std::optional(over(*under, item.color)) : std::nullopt;
}

// Where the tinted white texture would be fully opaque it draws the tint
// itself, and blending with the tint's alpha is the same sum a fill computes.
void DrawListPainter::fill(const SDL_Rect& dst, const engine::Color& color) { fill(dst, bytes(color)); }

void DrawListPainter::fill(const SDL_Rect& dst, SDL_Color color) {
    const Uint8 alpha = color.a;
    const Uint8 r = color.r, g = color.g, b = color.b;
    // SDL's software renderer fills with streaming stores, quick for whole
    // rows of the output but several times slower than a plain copy for
    // anything narrower.
    int outputW = 0, outputH = 0;
    if (software_ && alpha == 255 && SDL_GetRendererOutputSize(renderer_, &outputW, &outputH) == 0 && dst.w < outputW) {
        // If there is no tile to be had, the ordinary fill below takes over.
        if (SDL_Texture* tile = solidTile(r, g, b)) {
            for (int y = dst.y; y < dst.y + dst.h; y += kTileSize) {
                for (int x = dst.x; x < dst.x + dst.w; x += kTileSize) {
                    // The last tile of a row or column is cut to what is left: a width of two and
                    // a half tiles takes two whole ones and a half.
                    const SDL_Rect to{x, y, std::min(kTileSize, dst.x + dst.w - x), std::min(kTileSize, dst.y + dst.h - y)};
                    const SDL_Rect from{0, 0, to.w, to.h};
                    SDL_RenderCopy(renderer_, tile, &from, &to);
                }
            }
            return;
        }
    }
    // An opaque colour is written directly, since blending it would give the same pixels at a
    // higher price.
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, alpha);
    SDL_RenderFillRect(renderer_, &dst);
}

// A square of one colour in the target's own format, the very value a fill
// would write; copying it is a copy of memory.
SDL_Texture* DrawListPainter::solidTile(Uint8 r, Uint8 g, Uint8 b) {
    // The tile has to match the target's pixel format, so without a target there is none to make.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (!target) return nullptr;
    Uint32 format = 0;
    SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    // One byte for each channel, so red 1, green 2, blue 3 gives 0x010203. Alpha is left out
    // because tiles are always opaque.
    const Uint32 key = (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    if (format != tileFormat_) {
        // Tiles in the former format would have to be converted on each copy, which loses what
        // they are for.
        tiles_.clear();
        tileFormat_ = format;
    }
    const std::uint64_t use = ++tileUses_;
    if (auto it = tiles_.find(key); it != tiles_.end()) {
        it->second.lastUse = use;
        return it->second.texture.get();
    }
    SDL_PixelFormat* pixelFormat = SDL_AllocFormat(format);
    if (!pixelFormat) return nullptr;
    // The pixels below are built as 32-bit values, so a format of another size cannot use them.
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
    // A fade blends a new colour each frame; those go first, the screen's
    // own colours stay.
    if (tiles_.size() >= kMaxTiles) {
        // The oldest tile leaves before the new one enters, so the tile just asked for is never
        // the one dropped.
        tiles_.erase(std::min_element(tiles_.begin(), tiles_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        }));
    }
    // The map keeps ownership. The pointer holds until the tile is dropped by a later call, so it
    // should be used at once and not stored.
    return tiles_.emplace(key, Tile{std::move(tile), use}).first->second.texture.get();
}

// Made at its first use and tinted by the colour of each copy. If it cannot be made the result is
// null, paintItem goes on to the mask, and the next call tries again.
SDL_Texture* DrawListPainter::white() {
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

// Draws an unturned shape as four corner pictures and three fills, so the texture need not be as
// large as the shape. On false nothing has been drawn and the caller uses the whole mask.
bool DrawListPainter::paintCorners(const engine::DrawItem& item, const SDL_Rect& dst) {
    if (static_cast<long>(dst.w) * dst.h < kCornersFrom) return false;
    const auto corners = shapes_.corners(item.shape, item.param, dst.w, dst.h);
    if (!corners) return false;
    SDL_SetTextureColorMod(corners->texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(corners->texture, channel(item.color.a));
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    // `from` null: a covered part, filled.
    const auto piece = [&](const SDL_Rect& to, std::optional<SDL_Rect> from) {
        // Parts of no size occur when the corners meet. Parts outside the clip are left out before
        // they cost a draw call.
        if (to.w <= 0 || to.h <= 0 || (clipped && !SDL_HasIntersection(&to, &clip))) return;
        if (from) {
            SDL_RenderCopy(renderer_, corners->texture, &*from, &to);
        } else {
            fill(to, item.color);
        }
    };
    const int w = corners->width, top = corners->top, bottom = corners->bottom;
    const int right = dst.x + dst.w - w, low = dst.y + dst.h - bottom;
    // The corner texture is two corners wide, with the top pair above the bottom pair. For 200 x
    // 100 with corners of 20 x 20, the fills are 160 x 20, 200 x 60 and 160 x 20, which with the
    // corners make up all 20000 pixels without overlap. An overlap would show in a translucent
    // shape.
    piece({dst.x, dst.y, w, top}, SDL_Rect{0, 0, w, top});
    piece({right, dst.y, w, top}, SDL_Rect{w, 0, w, top});
    piece({dst.x, low, w, bottom}, SDL_Rect{0, top, w, bottom});
    piece({right, low, w, bottom}, SDL_Rect{w, top, w, bottom});
    piece({dst.x + w, dst.y, dst.w - 2 * w, top}, std::nullopt);
    piece({dst.x, dst.y + top, dst.w, dst.h - top - bottom}, std::nullopt);
    piece({dst.x + w, low, dst.w - 2 * w, bottom}, std::nullopt);
    return true;
}

// Draws a texture tinted with the item's colour. A plan may be given just where dst has the
// texture's own size, as with text and masks, because its pieces are texture pixels placed one to
// one. Images come without a plan, since they can be scaled.
void DrawListPainter::copy(SDL_Texture* texture, const BlitPlan* plan, const SDL_Rect& dst,
                           const engine::DrawItem& item, const Letterbox& letterbox,
                           const std::vector<std::uint8_t>* alpha) {
    if (fast_ && !reachesCanvas(dst, item, letterbox)) return;
    if (item.rotation != 0.f) {
        const engine::Vec2 pivot = letterbox.toOutputPoint(item.pivot);
        // SDL wants the centre relative to the corner of dst. It may lie outside dst, as for an
        // item turned about a distant pivot.
        const SDL_Point centre{static_cast<int>(std::lround(pivot.x)) - dst.x,
                               static_cast<int>(std::lround(pivot.y)) - dst.y};
        if (fast_ && alpha && copyTurned(*alpha, dst, centre, item)) return;
        SDL_SetTextureColorMod(texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
        SDL_SetTextureAlphaMod(texture, channel(item.color.a));
        // The canvas turns counter-clockwise with y up; SDL turns clockwise with y down.
        SDL_RenderCopyEx(renderer_, texture, nullptr, &dst, -item.rotation, &centre, SDL_FLIP_NONE);
        return;
    }
    SDL_SetTextureColorMod(texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(texture, channel(item.color.a));
    if (!fast_ || !plan) {
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        return;
    }
    // The pieces do not overlap, so a translucent tint is blended once on each pixel. What no
    // piece covers is transparent and needs no drawing.
    for (const BlitPlan::Piece& piece : plan->pieces()) {
        const SDL_Rect to{dst.x + piece.rect.x, dst.y + piece.rect.y, piece.rect.w, piece.rect.h};
        if (piece.opaque) {
            fill(to, item.color);
        } else {
            SDL_RenderCopy(renderer_, texture, &piece.rect, &to);
        }
    }
}

// Turns the mask by its own means and draws just what can be seen. True means the item is dealt
// with, even when none of it shows; on false nothing was drawn and the caller lets SDL turn it.
bool DrawListPainter::copyTurned(const std::vector<std::uint8_t>& alpha, const SDL_Rect& dst, SDL_Point centre,
                                 const engine::DrawItem& item) {
    // Only SDL's software renderer turns pictures the way TurnedMask does.
    if (!software_ || alpha.size() != static_cast<std::size_t>(dst.w) * static_cast<std::size_t>(dst.h)) {
        // The values are read as rows of exactly dst.w, so a mask of any other size cannot be
        // used.
        return false;
    }
    const auto turned = TurnedMask::of(dst.w, dst.h, -item.rotation,
                                       {static_cast<float>(centre.x), static_cast<float>(centre.y)});
    if (!turned) return false;
    // What SDL's blit of the whole turned picture would reach: its bounds
    // within the clip and the target.
    SDL_Rect seen{dst.x + turned->bounds().x, dst.y + turned->bounds().y, turned->bounds().w, turned->bounds().h};
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    const SDL_Rect output{0, 0, outputW, outputH};
    // Nothing of it is on the output: done, and SDL need not try either.
    if (!SDL_IntersectRect(&seen, &output, &seen)) return true;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&seen, &clip, &seen)) return true;
    }
    // The corner of the whole turned picture, before any cutting. The cached pieces are placed
    // from here, whereas `seen` says which of them matter.
    const SDL_Rect place{dst.x + turned->bounds().x, dst.y + turned->bounds().y, 0, 0};
    // The colour is not part of the key, because the tint is applied when drawing: a shape that
    // merely changes colour can use the same entry.
    const TurnedCache::Key key{item.shape, item.param, dst.w, dst.h, -item.rotation, centre};
    if (const auto whole = turnedShapes_.get(key, *turned, alpha)) {
        SDL_SetTextureColorMod(whole->texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
        SDL_SetTextureAlphaMod(whole->texture, channel(item.color.a));
        for (const BlitPlan::Piece& piece : whole->plan->pieces()) {
            const SDL_Rect to{place.x + piece.rect.x, place.y + piece.rect.y, piece.rect.w, piece.rect.h};
            if (!SDL_HasIntersection(&to, &seen)) continue;
            if (piece.opaque) {
                fill(to, item.color);
            } else {
                SDL_RenderCopy(renderer_, whole->texture, &piece.rect, &to);
            }
        }
        return true;
    }
    // Reached when the cache gives no whole picture: just the visible part is worked out, into one
    // streaming texture that grows as needed and serves all such shapes.
    if (!turned_ || turnedW_ < seen.w || turnedH_ < seen.h) {
        turnedW_ = std::max(turnedW_, seen.w);
        turnedH_ = std::max(turnedH_, seen.h);
        turned_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, turnedW_,
                                        turnedH_));
        if (!turned_) {
            // Back to 0 along with the lost texture, so that a later, smaller shape asks for its
            // own size and not again for the one that failed.
            turnedW_ = turnedH_ = 0;
            return false;
        }
        SDL_SetTextureBlendMode(turned_.get(), SDL_BLENDMODE_BLEND);
    }
    turnedPixels_.resize(static_cast<std::size_t>(seen.w) * static_cast<std::size_t>(seen.h));
    // The same part counted from the corner of dst, which is how the turned mask measures, not
    // from the output's corner.
    const SDL_Rect part{seen.x - dst.x, seen.y - dst.y, seen.w, seen.h};
    turned->render(alpha.data(), part, turnedPixels_.data(), seen.w);
    const SDL_Rect from{0, 0, seen.w, seen.h};
    // The rows are packed to the visible width, seen.w values of 4 bytes each. The texture may be
    // larger, so just this corner of it is written and then copied.
    SDL_UpdateTexture(turned_.get(), &from, turnedPixels_.data(), seen.w * 4);
    SDL_SetTextureColorMod(turned_.get(), channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(turned_.get(), channel(item.color.a));
    SDL_RenderCopy(renderer_, turned_.get(), &from, &seen);
    return true;
}

}  // namespace sdl

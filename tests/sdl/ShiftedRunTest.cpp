// Which runs of items count as moved by whole pixels: only those whose every
// shown item paints the same picture a whole number of output pixels away,
// the same for most of them and a pixel beside it for the rest.
#include "sdl/ShiftedRun.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sdl {
namespace {

using engine::DrawItem;

DrawItem tile(float x, float y) {
    DrawItem item;
    item.kind = DrawItem::Kind::Shape;
    item.shape = engine::ShapeKind::RoundedRect;
    item.param = 0.3f;
    item.rect = {x, y, 100.f, 60.5f};
    item.color = {0.27f, 0.55f, 0.93f, 1.f};
    return item;
}

DrawItem label(float x, float y) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = "12";
    item.rect = {x + 0.5f, y, 100.f, 60.f};
    return item;
}

// Where each item reaches the canvas, roughly as the painter has it.
std::vector<std::optional<SDL_Rect>> boundsOf(const std::vector<DrawItem>& items, const Letterbox& letterbox) {
    const PixelRect v = letterbox.viewport();
    const SDL_Rect canvas{v.x, v.y, v.w, v.h};
    std::vector<std::optional<SDL_Rect>> bounds;
    for (const DrawItem& item : items) {
        const PixelRect r = letterbox.toOutput(item.rect);
        const SDL_Rect box{r.x, r.y, r.w, r.h};
        SDL_Rect inside;
        bounds.push_back(SDL_IntersectRect(&box, &canvas, &inside) ? std::optional(inside) : std::nullopt);
    }
    return bounds;
}

struct Case {
    std::string name;
    int outputWidth, outputHeight;
    // Makes the frame after from the one before (which it may change too).
    std::function<void(std::vector<DrawItem>& before, std::vector<DrawItem>& after)> change;
    std::optional<SDL_Point> shift;  // nullopt: not a run that only moved
    std::size_t apart = 0;           // items a pixel beside the others
};

TEST(ShiftedRunTest, FindsOnlyRunsThatMovedByWholePixels) {
    const auto moveAll = [](float dx, float dy) {
        return [=](std::vector<DrawItem>&, std::vector<DrawItem>& items) {
            for (DrawItem& item : items) {
                item.rect.x += dx;
                item.rect.y += dy;
            }
        };
    };
    const std::vector<Case> cases{
        {"whole pixels sideways", 480, 800, moveAll(-4.f, 0.f), SDL_Point{-4, 0}},
        {"whole pixels up, y down on screen", 480, 800, moveAll(0.f, 3.f), SDL_Point{0, -3}},
        {"scaled to whole output pixels", 960, 1600, moveAll(2.5f, 0.f), SDL_Point{5, 0}},
        {"a half pixel rounds the labels a pixel short of the tiles", 480, 800, moveAll(0.5f, 0.f), SDL_Point{1, 0}, 2},
        {"scaled by 1.125 every item rounds a pixel wider or narrower", 540, 900, moveAll(-4.f, 0.f), SDL_Point{-5, 0}, 5},
        {"not moved at all", 480, 800, moveAll(0.f, 0.f), std::nullopt},
        {"one item a pixel behind the others", 480, 800,
         [&](std::vector<DrawItem>& before, std::vector<DrawItem>& items) {
             moveAll(-4.f, 0.f)(before, items);
             items[2].rect.x += 1.f;
         },
         SDL_Point{-4, 0}, 1},
        {"one item gone elsewhere", 480, 800,
         [&](std::vector<DrawItem>& before, std::vector<DrawItem>& items) {
             moveAll(-4.f, 0.f)(before, items);
             items[2].rect.x += 50.f;
         },
         std::nullopt},
        {"one item's colour changed too", 480, 800,
         [&](std::vector<DrawItem>& before, std::vector<DrawItem>& items) {
             moveAll(-4.f, 0.f)(before, items);
             items[1].color.a = 0.5f;
         },
         std::nullopt},
        {"a turned item", 480, 800,
         [&](std::vector<DrawItem>& before, std::vector<DrawItem>& items) {
             for (auto* list : {&before, &items}) (*list)[0].rotation = 10.f;
             moveAll(-4.f, 0.f)(before, items);
         },
         std::nullopt},
        {"an image, which may be resampled", 480, 800,
         [&](std::vector<DrawItem>& before, std::vector<DrawItem>& items) {
             for (auto* list : {&before, &items}) (*list)[0].kind = DrawItem::Kind::Texture;
             moveAll(-4.f, 0.f)(before, items);
         },
         std::nullopt},
        {"an item switched on far away comes with the run", 480, 800,
         [&](std::vector<DrawItem>& before, std::vector<DrawItem>& items) {
             moveAll(-4.f, 0.f)(before, items);
             items.insert(items.begin() + 2, tile(2000.f, 300.f));
         },
         SDL_Point{-4, 0}},
        {"an item shown anew breaks it", 480, 800,
         [&](std::vector<DrawItem>& before, std::vector<DrawItem>& items) {
             moveAll(-4.f, 0.f)(before, items);
             items.insert(items.begin() + 2, tile(200.f, 100.f));
         },
         std::nullopt},
        {"an item switched off far away leaves it", 480, 800,
         [&](std::vector<DrawItem>& before, std::vector<DrawItem>& items) {
             items.pop_back();
             moveAll(-4.f, 0.f)(before, items);
         },
         SDL_Point{-4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox letterbox(c.outputWidth, c.outputHeight);
        // Two tiles in view with their labels, one coming in from the right,
        // one far off that moves by its own rounding.
        std::vector<DrawItem> before{tile(20.f, 300.f), label(20.f, 300.f), tile(140.f, 300.f), label(140.f, 300.f),
                                     tile(430.f, 300.f), tile(3000.5f, 300.f)};
        std::vector<DrawItem> after = before;
        c.change(before, after);
        const auto beforeBounds = boundsOf(before, letterbox), afterBounds = boundsOf(after, letterbox);
        const auto run = ShiftedRun::find(before, beforeBounds, 0, before.size(), after, afterBounds, 0, after.size(),
                                          letterbox);
        ASSERT_EQ(run.has_value(), c.shift.has_value());
        if (!run) continue;
        EXPECT_EQ(run->dx, c.shift->x);
        EXPECT_EQ(run->dy, c.shift->y);
        EXPECT_EQ(run->apart.size(), c.apart);
        // Where the items were and are: from the first tile's left edge to the
        // canvas's right edge, which the third tile crosses.
        const PixelRect first = letterbox.toOutput(before[0].rect), moved = letterbox.toOutput(after[0].rect);
        EXPECT_EQ(run->area.x, std::min(first.x, moved.x));
        EXPECT_EQ(run->area.x + run->area.w, letterbox.viewport().x + letterbox.viewport().w);
    }
}

}  // namespace
}  // namespace sdl

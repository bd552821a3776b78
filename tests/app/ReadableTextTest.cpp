// Texts a player must read where they are drawn: measured in the game's own
// font as the desktop build renders them, and their colours taken from the
// frame the game drew.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "puzzle/MainScript.h"
#include "services/Localization.h"
#include "sdl/FontLocator.h"
#include "sdl/SdlPtr.h"
#include "support/GameHarness.h"

namespace app {
namespace {

using onestroke::GameData;
using onestroke::testing::GameHarness;

// The size of a text as the desktop build renders it: wrapped at its box's
// width, each line as wide as the font makes it, centred in its box.
class RenderedText {
public:
    RenderedText() : file_(sdl::FontLocator::find(engine::Resources(ONESTROKE_ASSETS))) {
        EXPECT_EQ(TTF_Init(), 0) << TTF_GetError();
        EXPECT_TRUE(file_) << "no font to measure with";
    }
    ~RenderedText() {
        fonts_.clear();
        TTF_Quit();
    }

    // Where the text's pixels can lie (canvas pixels, origin bottom left).
    std::optional<engine::Rect> inkBox(const engine::DrawItem& item) {
        TTF_Font* font = this->font(item.fontSize);
        if (!font) return std::nullopt;
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
        const sdl::SurfacePtr block(TTF_RenderUTF8_Blended_Wrapped(
            font, item.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(std::lround(item.rect.w))));
        if (!block) return std::nullopt;
        // A wrapped block is as wide as its box; lines that needed no wrapping
        // are only as wide as they are.
        int widest = 0;
        std::size_t from = 0;
        while (from <= item.text.size()) {
            const std::size_t to = std::min(item.text.find('\n', from), item.text.size());
            int w = 0;
            int h = 0;
            if (TTF_SizeUTF8(font, item.text.substr(from, to - from).c_str(), &w, &h) != 0) return std::nullopt;
            widest = std::max(widest, w);
            from = to + 1;
        }
        const float w = static_cast<float>(std::min(widest, block->w));
        const float h = static_cast<float>(block->h);
        const engine::Vec2 c = item.rect.center();
        return engine::Rect{c.x - w / 2.f, c.y - h / 2.f, w, h};
    }

private:
    TTF_Font* font(int pixels) {
        if (!file_) return nullptr;
        auto& slot = fonts_[pixels];
        if (!slot) slot.reset(TTF_OpenFont(file_->string().c_str(), pixels));
        return slot.get();
    }

    std::optional<std::filesystem::path> file_;
    std::map<int, sdl::FontPtr> fonts_;
};

double channel(float value) {
    const double v = value;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(engine::Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

engine::Color over(engine::Color top, engine::Color base) {
    return {top.r * top.a + base.r * (1.f - top.a), top.g * top.a + base.g * (1.f - top.a),
            top.b * top.a + base.b * (1.f - top.a), 1.f};
}

// The contrast ratio of text in `fore` (its alpha blended) over an opaque `back`.
double contrast(engine::Color fore, engine::Color back) {
    const double a = luminance(over(fore, back));
    const double b = luminance(back);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Inside a shape as the backend draws it (a rounded rect's corner radius is
// param * min(w, h) / 2, a circle fills its rect), to within half a pixel.
bool insideShape(engine::Vec2 p, const engine::DrawItem& shape) {
    constexpr float kSlack = 0.5f;
    const engine::Rect& r = shape.rect;
    if (p.x < r.x - kSlack || p.x > r.x + r.w + kSlack || p.y < r.y - kSlack || p.y > r.y + r.h + kSlack) return false;
    if (shape.shape == engine::ShapeKind::Circle) {
        const engine::Vec2 c = r.center();
        return std::hypot((p.x - c.x) / (r.w / 2.f + kSlack), (p.y - c.y) / (r.h / 2.f + kSlack)) <= 1.f;
    }
    float radius = 0.f;
    if (shape.shape == engine::ShapeKind::RoundedRect) radius = shape.param * std::min(r.w, r.h) / 2.f;
    if (shape.shape == engine::ShapeKind::Bar) radius = std::min(r.w, r.h) / 2.f;
    const float cx = std::clamp(p.x, r.x + radius, r.x + r.w - radius);
    const float cy = std::clamp(p.y, r.y + radius, r.y + r.h - radius);
    return std::hypot(p.x - cx, p.y - cy) <= radius + kSlack;
}

bool boxInsideShape(const engine::Rect& box, const engine::DrawItem& shape) {
    if (shape.kind != engine::DrawItem::Kind::Shape || shape.rotation != 0.f) return false;
    for (const engine::Vec2 corner : {engine::Vec2{box.x, box.y}, engine::Vec2{box.x + box.w, box.y},
                                      engine::Vec2{box.x, box.y + box.h}, engine::Vec2{box.x + box.w, box.y + box.h}}) {
        if (!insideShape(corner, shape)) return false;
    }
    return true;
}

engine::Rect grown(const engine::Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2.f * by, r.h + 2.f * by}; }

// Where an item's pixels can lie: its box turned about its pivot.
engine::Rect footprint(const engine::DrawItem& item) {
    if (item.rotation == 0.f) return item.rect;
    const float a = item.rotation * 3.14159265f / 180.f;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    const engine::Rect& r = item.rect;
    for (const engine::Vec2 p : {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.w, r.y}, engine::Vec2{r.x, r.y + r.h},
                                 engine::Vec2{r.x + r.w, r.y + r.h}}) {
        const float dx = p.x - item.pivot.x;
        const float dy = p.y - item.pivot.y;
        const float x = item.pivot.x + dx * std::cos(a) - dy * std::sin(a);
        const float y = item.pivot.y + dx * std::sin(a) + dy * std::cos(a);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::string describe(const engine::DrawItem& item) {
    if (item.kind == engine::DrawItem::Kind::Text) return "the text \"" + item.text + "\"";
    return "a shape at " + std::to_string(item.rect.x) + ", " + std::to_string(item.rect.y) + " (" +
           std::to_string(item.rect.w) + " x " + std::to_string(item.rect.h) + ")";
}

// The contrast a text needs: 4.5:1, or 3:1 for large text (24 pixels and
// up), as accessibility guidelines ask.
double neededContrast(const engine::DrawItem& text) { return text.fontSize >= 24 ? 3.0 : 4.5; }

// The text drawn as `item` in `frame` reads well: the opaque picture it is
// drawn on holds all of it, `margin` pixels to spare; against that picture,
// and against it under each see-through one between (which may lie under
// part of the text), the text stands out by `minContrast` or more; nothing
// drawn later covers it.
void expectReadable(RenderedText& rendered, const engine::DrawList& frame, const engine::DrawItem& item,
                    float margin, double minContrast) {
    SCOPED_TRACE(describe(item));
    const auto it = std::find(frame.items.begin(), frame.items.end(), item);
    ASSERT_NE(it, frame.items.end()) << "it is drawn";
    const auto at = static_cast<std::size_t>(it - frame.items.begin());
    const auto ink = rendered.inkBox(item);
    ASSERT_TRUE(ink);
    std::vector<engine::Color> seeThrough;
    std::optional<engine::DrawItem> base;
    for (std::size_t i = at; i-- > 0;) {
        const engine::DrawItem& under = frame.items[i];
        if (under.color.a == 0.f || under.kind == engine::DrawItem::Kind::Text || !overlaps(footprint(under), *ink)) {
            continue;
        }
        if (under.color.a < 1.f) {
            seeThrough.push_back(under.color);
            continue;
        }
        base = under;
        break;
    }
    ASSERT_TRUE(base) << "something to read it on";
    EXPECT_TRUE(boxInsideShape(grown(*ink, margin), *base))
        << "its " << ink->w << " x " << ink->h << " pixels are not all on " << describe(*base);
    EXPECT_GE(contrast(item.color, base->color), minContrast) << "on " << describe(*base);
    engine::Color seen = base->color;
    for (auto layer = seeThrough.rbegin(); layer != seeThrough.rend(); ++layer) {
        seen = over(*layer, seen);
        EXPECT_GE(contrast(item.color, seen), minContrast) << "on " << describe(*base) << " under a see-through layer";
    }
    for (std::size_t i = at + 1; i < frame.items.size(); ++i) {
        const engine::DrawItem& later = frame.items[i];
        if (later.color.a == 0.f) continue;
        const auto covers = later.kind == engine::DrawItem::Kind::Text ? rendered.inkBox(later) : footprint(later);
        EXPECT_FALSE(covers && overlaps(*covers, *ink)) << "covered by " << describe(later);
    }
}

// Opens level `level` and spends a hint on it as a player does.
void showHint(GameHarness& game, int level) {
    game.prefs().setInt("tipRemain", 3);
    GameData::getInstance().cLevel = level;
    game.open("Game");
    game.wait(1.05);
    ASSERT_TRUE(game.tap("btnTip"));
    game.wait(1.05);
    ASSERT_TRUE(game.tap("btnYes"));
    game.wait(1.05);
}

// Every number of the hint on every level, a node passed four times among
// them ("6,13,20,27"), on whatever the board has under it.
TEST(ReadableText, EveryHintLabelOnEveryLevel) {
    RenderedText rendered;
    GameHarness game;
    for (int level = 0; level < GameData::totalLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        showHint(game, level);
        const engine::DrawList& frame = game.backend().lastPresented();
        int labels = 0;
        for (engine::SceneObject* node : game.find("container")->children()) {
            engine::SceneObject* label = node->findChild("Canvas/lb_tip");
            engine::Text* text = label ? label->getComponent<engine::Text>() : nullptr;
            const auto item = text && text->enabled() ? text->drawItem() : std::nullopt;
            if (!item) continue;
            ++labels;
            expectReadable(rendered, frame, *item, 0.f, 4.5);
        }
        EXPECT_EQ(labels, static_cast<int>(std::set<std::string>(onestroke::MainScript::current()->lvAnswerData.begin(),
                                                                  onestroke::MainScript::current()->lvAnswerData.end() - 1)
                                               .size()));
        if (::testing::Test::HasFailure()) break;
    }
}

// Every level number on its tile, three-digit ones too, with room to spare
// from the tile's edges; page by page, as the player turns them.
TEST(ReadableText, EveryLevelNumberOnItsTile) {
    constexpr float kRoomToTheEdge = 8.f;
    RenderedText rendered;
    GameHarness game;
    game.prefs().setInt("levelPassed", GameData::totalLevel - 1);
    game.open("LevelMenu");
    game.wait(1.2);
    constexpr int kPerPage = 10;
    for (int page = 0; page * kPerPage < GameData::totalLevel; ++page) {
        ASSERT_TRUE(game.tap("dot_" + std::to_string(page)));
        game.wait(0.5);
        const engine::DrawList& frame = game.backend().lastPresented();
        for (int level = page * kPerPage + 1; level <= std::min((page + 1) * kPerPage, GameData::totalLevel); ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            engine::SceneObject* tile = game.find("level" + std::to_string(level));
            ASSERT_TRUE(tile);
            const auto item = tile->getComponentInChildren<engine::Text>()->drawItem();
            ASSERT_TRUE(item);
            EXPECT_EQ(item->text, std::to_string(level));
            expectReadable(rendered, frame, *item, kRoomToTheEdge, neededContrast(*item));
        }
    }
}

// The shop's words on its card in every language the game has, clear of
// its title and its close button.
TEST(ReadableText, TheShopInEveryLanguage) {
    RenderedText rendered;
    GameHarness game;
    game.open("MainMenu");
    game.wait(1.2);
    ASSERT_TRUE(game.tap("btnShop"));
    game.wait(0.5);
    onestroke::Localization& localization = *onestroke::Localization::Instance(game.engine());
    ASSERT_GE(localization.languages.size(), 2u);
    for (std::size_t language = 0; language < localization.languages.size(); ++language) {
        SCOPED_TRACE(localization.languages[language]);
        localization.SetLanguage(static_cast<int>(language));
        game.frames(1);
        const engine::DrawList& frame = game.backend().lastPresented();
        for (const char* name : {"shopTitle", "shopBody", "btnCloseShop"}) {
            const auto item = game.find(name)->getComponentInChildren<engine::Text>()->drawItem();
            ASSERT_TRUE(item) << name;
            expectReadable(rendered, frame, *item, 4.f, neededContrast(*item));
        }
    }
}

}  // namespace
}  // namespace app

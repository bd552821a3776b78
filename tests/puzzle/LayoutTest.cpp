// Where the game scene puts its controls: all on screen, none over another,
// none over the board, and none in the bottom strip where the banner ad shows.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "support/GameHarness.h"

namespace onestroke {
namespace {

constexpr float kBannerHeight = 50.f;

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(GameLayout, ControlsStayClearOfEachOtherTheBoardAndTheBanner) {
    testing::GameHarness game;
    game.open("Game");
    const std::vector<std::string> names{"btnMain", "lb_level", "btnMenu", "timeTxt", "chessboard",
                                         "lb_ins", "btnRetryB", "btnTip"};
    std::vector<engine::Rect> rects;
    for (const std::string& name : names) {
        engine::SceneObject* object = game.find(name);
        ASSERT_NE(object, nullptr) << name;
        const std::optional<engine::Rect> rect = game.engine().screenRectOf(*object);
        ASSERT_TRUE(rect) << name;
        EXPECT_GE(rect->x, 0.f) << name;
        EXPECT_LE(rect->x + rect->w, engine::Screen::kWidth) << name;
        EXPECT_GE(rect->y, kBannerHeight) << name;
        EXPECT_LE(rect->y + rect->h, engine::Screen::kHeight) << name;
        rects.push_back(*rect);
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(overlap(rects[i], rects[j])) << names[i] << " and " << names[j];
        }
    }
}

}  // namespace
}  // namespace onestroke

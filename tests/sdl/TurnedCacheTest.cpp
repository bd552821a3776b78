#include "sdl/TurnedCache.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "sdl/SdlPtr.h"
#include "sdl/ShapeMask.h"

namespace sdl {
namespace {

class TurnedCacheTest : public ::testing::Test {
protected:
    // A bar of `length` turned by `degrees` about its left end.
    std::optional<TurnedCache::Turned> ask(int length, double degrees) {
        const ShapeMask mask = ShapeMask::render(engine::ShapeKind::Bar, 0.f, length, 9);
        const SDL_Point centre{0, 4};
        const auto turned = TurnedMask::of(length, 9, degrees, {0.f, 4.f});
        if (!turned) {
            ADD_FAILURE() << "no turn";
            return std::nullopt;
        }
        return cache.get({engine::ShapeKind::Bar, 0.f, length, 9, degrees, centre}, *turned, mask.alpha());
    }

    SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
    RendererPtr renderer{SDL_CreateSoftwareRenderer(target.get())};
    TurnedCache cache{renderer.get()};
};

// A link painted again frame after frame is turned whole once and kept; the
// line under the finger, a new length and angle every frame, never is.
TEST_F(TurnedCacheTest, AShapeAskedForAgainIsKeptAndOneAskedForOnceIsNot) {
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    EXPECT_FALSE(ask(99, 45.0)) << "the first time, only what shows is turned";
    const auto kept = ask(99, 45.0);
    ASSERT_TRUE(kept);
    ASSERT_NE(kept->texture, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(kept->texture, nullptr, nullptr, &w, &h);
    EXPECT_GT(w, 60);
    EXPECT_GT(h, 60);
    EXPECT_FALSE(kept->plan->pieces().empty());
    EXPECT_EQ(ask(99, 45.0)->texture, kept->texture);

    for (int frame = 0; frame < 200; ++frame) EXPECT_FALSE(ask(20 + frame, 10.0 + frame * 0.7));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(ask(99, 45.0)->texture, kept->texture);
}

// The links of a level left behind are never asked for again: they go
// within a few seconds of frames, while the ones still painted stay.
TEST_F(TurnedCacheTest, ShapesNoLongerPaintedAreLetGo) {
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ask(99, 45.0);
    ask(99, 45.0);
    ask(70, 20.0);
    const auto painted = ask(70, 20.0);
    ASSERT_TRUE(painted);
    EXPECT_EQ(cache.size(), 2u);
    for (int frame = 0; frame < 4 * 60; ++frame) {
        cache.nextFrame();
        ASSERT_TRUE(ask(70, 20.0));
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(ask(70, 20.0)->texture, painted->texture);
    EXPECT_LT(cache.bytes(), std::size_t{100} * 100 * 4);
}

TEST_F(TurnedCacheTest, ManyTurnedShapesStayWithinTheBudget) {
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    std::size_t most = 0;
    for (int shape = 0; shape < 120; ++shape) {
        ask(400, 30.0 + shape);
        ASSERT_TRUE(ask(400, 30.0 + shape));
        most = std::max(most, cache.bytes());
    }
    const std::size_t largest = std::size_t{400} * 400 * 4 * 2;  // a turned 400 px bar's square, and its plan
    EXPECT_LE(most, TurnedCache::kBudgetBytes + largest);
    EXPECT_LT(cache.size(), 120u);
}

}  // namespace
}  // namespace sdl

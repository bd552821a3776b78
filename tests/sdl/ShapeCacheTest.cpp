#include "sdl/ShapeCache.h"

#include <algorithm>

#include <SDL.h>
#include <gtest/gtest.h>

#include "sdl/SdlPtr.h"

namespace sdl {
namespace {

// The cache draws its masks into textures of a small software renderer.
class ShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(renderer, nullptr) << SDL_GetError(); }

    SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
    RendererPtr renderer{SDL_CreateSoftwareRenderer(target.get())};
    ShapeCache cache{renderer.get()};
};

// A panel that grows over a second asks for a new size of its shape every
// frame, among the shapes that stay on screen; the cache once kept every
// size it was ever asked for, megabytes of them.
TEST_F(ShapeCacheTest, AGrowingShapeKeepsTheCacheWithinItsBudgetAndTheStillShapesInIt) {
    std::size_t most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        for (int node = 0; node < 40; ++node) {
            ASSERT_TRUE(cache.get(engine::ShapeKind::Circle, 0.f, 20 + node, 20 + node));
        }
        const int side = 100 + 2 * frame;
        ASSERT_TRUE(cache.get(engine::ShapeKind::RoundedRect, 0.2f, side, side));
        most = std::max(most, cache.bytes());
    }
    const std::size_t largest = std::size_t{100 + 2 * 239} * (100 + 2 * 239) * 4;
    EXPECT_LE(most, ShapeCache::kBudgetBytes + 2 * largest);  // the budget, and the one just made
    const std::size_t held = cache.size();
    for (int node = 0; node < 40; ++node) cache.get(engine::ShapeKind::Circle, 0.f, 20 + node, 20 + node);
    EXPECT_EQ(cache.size(), held) << "the shapes on screen all along were kept";
}

// Every level's board has node and link sizes of its own. The cache once
// kept each level's shapes until its budget was full, which on a dense
// screen took a hundred levels: what it held grew with the levels played.
TEST_F(ShapeCacheTest, TheShapesOfLevelsLeftBehindAreLetGo) {
    cache.setScale(3.f);
    // The screen's own shapes, asked for whenever it is painted; a level's
    // nodes and links, asked for while it is played.
    const auto paintScreen = [&] {
        ASSERT_TRUE(cache.get(engine::ShapeKind::RoundedRect, 0.2f, 300, 90));
        ASSERT_TRUE(cache.corners(engine::ShapeKind::RoundedRect, 0.08f, 1100, 1100));
    };
    const auto playLevel = [&](int level) {
        for (int frame = 0; frame < 800; ++frame) {
            paintScreen();
            for (int node = 0; node < 6; ++node) ASSERT_TRUE(cache.get(engine::ShapeKind::Circle, 0.f, 40 + level, 40 + level));
            ASSERT_TRUE(cache.get(engine::ShapeKind::Bar, 0.f, 200 + level, 12 + level % 3));
        }
    };
    std::size_t most = 0;
    for (int level = 0; level < 30; ++level) {
        playLevel(level);
        most = std::max(most, cache.size());
    }
    // A level asks for 7200 shapes; what was asked for in the last 8192
    // look-ups is kept, and they are looked over once every 8192: the last
    // four levels at the most (the old cache: all thirty, 62 shapes).
    EXPECT_LE(most, 2u + 4u * 2u) << "the screen's shapes and those of the last few levels";

    // What is on screen all along is never made again.
    const auto plate = cache.get(engine::ShapeKind::RoundedRect, 0.2f, 300, 90);
    for (int level = 30; level < 35; ++level) playLevel(level);
    EXPECT_EQ(cache.get(engine::ShapeKind::RoundedRect, 0.2f, 300, 90), plate);
}

// On a dense screen the canvas is shown three times larger, and a board
// moving by a fraction of a pixel alternates between two sizes; two such
// masks once took more than the whole budget, so each frame made one again.
TEST_F(ShapeCacheTest, ABoardOnADenseScreenStaysMadeWhileItsSizeFlickers) {
    cache.setScale(3.f);
    const int side = 3 * 400;
    for (int frame = 0; frame < 12; ++frame) {
        for (int node = 0; node < 9; ++node) ASSERT_TRUE(cache.get(engine::ShapeKind::Circle, 0.f, 150, 150));
        ASSERT_TRUE(cache.get(engine::ShapeKind::RoundedRect, 0.08f, side + frame % 2, side + frame % 2));
        // The node and both of the board's sizes, from its second frame on.
        if (frame > 0) {
            EXPECT_EQ(cache.size(), 3u) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace sdl

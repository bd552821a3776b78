#include "sdl/TextCache.h"

#include <string>

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "sdl/FontLocator.h"
#include "sdl/SdlPtr.h"

namespace sdl {
namespace {

// A long game shows new texts all the time (each level's title and score);
// the ones that left the screen must not stay in memory for good.
TEST(TextCacheTest, TextsNoLongerDrawnAreLetGo) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        TextCache cache(renderer.get(), FontLocator::find(engine::Resources(ONESTROKE_ASSETS)));
        for (int level = 1; level <= 300; ++level) {
            // A level's own texts, then many frames of the texts every level shows.
            ASSERT_TRUE(cache.get("Level " + std::to_string(level), 24, 0, engine::TextAlign::Center));
            for (int frame = 0; frame < 100; ++frame) {
                ASSERT_TRUE(cache.get("Menu", 24, 0, engine::TextAlign::Center));
                ASSERT_TRUE(cache.get("Hint", 24, 0, engine::TextAlign::Center));
            }
        }
        // What the last few seconds asked for, not every level ever shown.
        EXPECT_LT(cache.size(), 64u);
        EXPECT_GE(cache.size(), 3u);
    }
    renderer.reset();
    TTF_Quit();
}

}  // namespace
}  // namespace sdl

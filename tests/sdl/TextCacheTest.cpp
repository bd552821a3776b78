#include "sdl/TextCache.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "sdl/FontLocator.h"
#include "sdl/SdlPtr.h"

namespace sdl {
namespace {

// The copy of a texture the cache handed out, read back through a target of
// its own size.
std::vector<Uint32> pixelsOf(SDL_Renderer* renderer, const TextTexture& text) {
    TexturePtr target(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, text.width,
                                        text.height));
    std::vector<Uint32> pixels(static_cast<std::size_t>(text.width) * static_cast<std::size_t>(text.height));
    if (!target) return {};
    SDL_SetRenderTarget(renderer, target.get());
    SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, text.texture, nullptr, nullptr);
    SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), text.width * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    return pixels;
}

// What a font opened alone at `size` draws, hinted or not.
std::vector<Uint32> drawnAlone(SDL_Renderer* renderer, const std::filesystem::path& file, const char* text, int size,
                               int wrap, engine::TextAlign align, bool hinted) {
    FontPtr alone(TTF_OpenFont(file.string().c_str(), size));
    if (!alone) return {};
    if (!hinted) TTF_SetFontHinting(alone.get(), TTF_HINTING_NONE);
    TTF_SetFontWrappedAlign(alone.get(), align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                         : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                             : TTF_WRAPPED_ALIGN_CENTER);
    SurfacePtr surface(
        TTF_RenderUTF8_Blended_Wrapped(alone.get(), text, SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap)));
    if (!surface) return {};
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    return pixelsOf(renderer, TextTexture{texture.get(), surface->w, surface->h});
}

// The cache opens its font through SDL_ttf and makes its textures on a small
// software renderer, which goes before the library is shut.
class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(target_.get()));
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        renderer.reset();
        TTF_Quit();
    }

    RendererPtr renderer;

private:
    SurfacePtr target_;
};

// One font set to each size as texts need it draws exactly what a font
// opened at that size draws, whatever sizes came before, read from its file
// as needed or whole; unhinted where a canvas pixel is two or more of the
// screen's, hinted again where it is not.
TEST_F(TextCacheTest, EverySizeDrawsWhatAFontOpenedAtThatSizeDraws) {
    const auto file = FontLocator::find(engine::Resources(ONESTROKE_ASSETS));
    ASSERT_TRUE(file);
    struct Case {
        const char* text;
        int size;
        int wrap;
        engine::TextAlign align;
    };
    // Sizes back and forth, wrapped paragraphs among single lines, a size met again.
    const Case cases[] = {{"Level 12", 38, 0, engine::TextAlign::Center},
                          {"Next free hint in\n200 seconds", 24, 0, engine::TextAlign::Center},
                          {"260", 30, 0, engine::TextAlign::Center},
                          {"Total Score: 135", 28, 0, engine::TextAlign::Left},
                          {"A long caption that breaks over several lines of a panel", 20, 180,
                           engine::TextAlign::Right},
                          {"\u25C0 \u25B6", 30, 0, engine::TextAlign::Center},
                          {"Level 13", 38, 0, engine::TextAlign::Center},
                          {"\uC774\uAE40 \u00E9\u00DF", 12, 0, engine::TextAlign::Left},
                          {"259", 30, 0, engine::TextAlign::Center}};
    int unhintedDiffers = 0;  // cases where leaving hinting out shows at all
    for (const FontReading reading : {FontReading::AsNeeded, FontReading::Whole}) {
        TextCache cache(renderer.get(), file, reading);
        for (const float scale : {1.f, 3.f, 1.f}) {
            cache.setScale(scale);
            const bool hinted = scale < TextCache::kUnhintedFromScale;
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size) + ", scale " +
                             std::to_string(scale) + (reading == FontReading::Whole ? ", font read whole" : ""));
                const std::optional<TextTexture> got = cache.get(c.text, c.size, c.wrap, c.align);
                ASSERT_TRUE(got);
                const std::vector<Uint32> want = drawnAlone(renderer.get(), *file, c.text, c.size, c.wrap, c.align, hinted);
                ASSERT_FALSE(want.empty()) << TTF_GetError() << SDL_GetError();
                ASSERT_EQ(want.size(), static_cast<std::size_t>(got->width) * static_cast<std::size_t>(got->height));
                EXPECT_TRUE(pixelsOf(renderer.get(), *got) == want);
                if (!hinted) {
                    unhintedDiffers += want != drawnAlone(renderer.get(), *file, c.text, c.size, c.wrap, c.align, true);
                }
            }
        }
    }
    EXPECT_GT(unhintedDiffers, 0);
}

// A font file that is not there, is a folder or is no font: every text is
// skipped and the reason said once, however it is read.
TEST_F(TextCacheTest, AFontThatCannotBeUsedSkipsTextsAndSaysWhyOnce) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "text-cache-bad-fonts";
    std::filesystem::create_directories(dir / "folder.ttf");
    std::ofstream(dir / "garbage.ttf") << "not a font at all";
    for (const char* name : {"missing.ttf", "folder.ttf", "garbage.ttf"}) {
        for (const FontReading reading : {FontReading::AsNeeded, FontReading::Whole}) {
            SCOPED_TRACE(std::string(name) + (reading == FontReading::Whole ? ", read whole" : ", read as needed"));
            engine::Log::Capture log;
            {
                TextCache cache(renderer.get(), dir / name, reading);
                EXPECT_FALSE(cache.get("Play", 24, 0, engine::TextAlign::Center));
                EXPECT_FALSE(cache.get("Shop", 30, 0, engine::TextAlign::Center));
            }
            const auto lines = log.lines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("[error] cannot ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
        }
    }
    std::filesystem::remove_all(dir);
}

// A long game shows new texts all the time (each level's title and score);
// the ones that left the screen must not stay in memory for good.
TEST_F(TextCacheTest, TextsNoLongerDrawnAreLetGo) {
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
}

}  // namespace
}  // namespace sdl

#include "sdl/TextCache.h"

#include <algorithm>
#include <cmath>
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

std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text.substr(0, bytes);
}

// A caption of more lines than its box holds is kept to the box: a little
// smaller where that is enough, else cut after what fits with an ellipsis,
// said once however often it is drawn. One that fits is drawn as before,
// pixel for pixel.
TEST_F(TextCacheTest, ACaptionIsKeptToItsBox) {
    const auto file = FontLocator::find(engine::Resources(ONESTROKE_ASSETS));
    ASSERT_TRUE(file);
    struct Case {
        std::string text;
        int size, width, height;
        const char* said;  // the end of the log line; empty: it fits and nothing is said
    };
    const std::vector<Case> cases{
        {"Retry", 29, 200, 70, ""},
        {"Draw one line through every link.\nEach link only once!", 20, 400, 50, ""},
        // One line always fits, however low its box.
        {"Level 12", 38, 300, 20, ""},
        {"Watch a video to get three more hints", 24, 200, 60, "shown at "},
        {repeated("Retry this level ", 1000), 29, 200, 70, "shown cut with an ellipsis"},
        {repeated("Retry this level ", 5000), 24, 180, 72, "shown cut with an ellipsis"},
        {repeated("\u0420\u0435\u0442\u0440\u0430\u0439 ", 1000), 24, 180, 72, "shown cut with an ellipsis"},
        {repeated("x\n", 600), 24, 300, 80, "shown cut with an ellipsis"},
        {repeated("W", 1000), 24, 200, 70, "shown cut with an ellipsis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + " (" + std::to_string(c.text.size()) + " bytes) at " +
                     std::to_string(c.size) + " in " + std::to_string(c.width) + " x " + std::to_string(c.height));
        TextCache cache(renderer.get(), file);
        engine::Log::Capture log;
        const std::optional<TextTexture> got = cache.get(c.text, c.size, c.width, engine::TextAlign::Center, c.height);
        ASSERT_TRUE(got);
        FontPtr font(TTF_OpenFont(file->string().c_str(), c.size));
        ASSERT_TRUE(font);
        EXPECT_LE(got->height, std::max(c.height, TTF_FontHeight(font.get())));
        EXPECT_LE(got->width, c.width);
        // Drawn again, at once and in later frames: nothing more is said.
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(cache.get(c.text, c.size, c.width, engine::TextAlign::Center, c.height));
        }
        ASSERT_TRUE(cache.get(c.text, c.size + 1, c.width + 3, engine::TextAlign::Center, c.height + 2));
        std::vector<std::string> lines;
        for (const std::string& line : log.lines()) {
            if (line.rfind("[info] UI font: ", 0) != 0) lines.push_back(line);
        }
        if (!*c.said) {
            EXPECT_EQ(lines, std::vector<std::string>{});
            const std::vector<Uint32> want =
                drawnAlone(renderer.get(), *file, c.text.c_str(), c.size, c.width, engine::TextAlign::Center, true);
            EXPECT_TRUE(pixelsOf(renderer.get(), *got) == want) << "a caption that fits is drawn as it always was";
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("[warn] the text \"", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("does not fit its box of " + std::to_string(c.width) + " x " + std::to_string(c.height)),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        EXPECT_LT(lines[0].size(), 250u) << "the log quotes a long caption short";
    }
}

// A caption kept to its box costs a box's worth of text however long it is:
// a thousand characters or five thousand show the same cut, and a button
// that beats (its size and width a little different each frame) finds every
// one of its sizes still made once the beat has come round, where a whole
// thousand-character caption at each size overran the cache every frame and
// was laid out again.
TEST_F(TextCacheTest, ALongCaptionCostsWhatItsBoxShowsAndABeatMakesItOnce) {
    const auto file = FontLocator::find(engine::Resources(ONESTROKE_ASSETS));
    ASSERT_TRUE(file);
    TextCache cache(renderer.get(), file);
    const std::string thousand = repeated("Retry this level ", 1000), fiveThousand = repeated("Retry this level ", 5000);
    const auto shorter = cache.get(thousand, 29, 200, engine::TextAlign::Center, 70);
    const auto longer = cache.get(fiveThousand, 29, 200, engine::TextAlign::Center, 70);
    ASSERT_TRUE(shorter && longer);
    EXPECT_TRUE(pixelsOf(renderer.get(), *shorter) == pixelsOf(renderer.get(), *longer));

    struct Beat {
        int size, width, height;
    };
    std::vector<Beat> beat;
    for (int step = 0; step <= 12; ++step) {
        const float swell = 1.f + 0.06f * static_cast<float>(step) / 12.f;
        beat.push_back({static_cast<int>(std::lround(29 * swell)), static_cast<int>(std::lround(200 * swell)),
                        static_cast<int>(std::lround(70 * swell))});
    }
    std::vector<SDL_Texture*> first;
    for (const Beat& b : beat) {
        const auto got = cache.get(thousand, b.size, b.width, engine::TextAlign::Center, b.height);
        ASSERT_TRUE(got);
        first.push_back(got->texture);
    }
    const std::size_t made = cache.size();
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < beat.size(); ++i) {
            const auto got = cache.get(thousand, beat[i].size, beat[i].width, engine::TextAlign::Center, beat[i].height);
            ASSERT_TRUE(got);
            EXPECT_EQ(got->texture, first[i]) << "made again at step " << i;
        }
    }
    EXPECT_EQ(cache.size(), made);
    EXPECT_LT(cache.bytes(), TextCache::kBudgetBytes / 2);
}

}  // namespace
}  // namespace sdl

#include "sdl/FontLocator.h"

#include <fstream>
#include <sstream>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "sdl/SdlPtr.h"

namespace sdl {
namespace {

// The browser has no fontconfig: the assets' own copy is all its texts have,
// so it must be there, open and draw, and carry its licence with it.
TEST(FontLocatorTest, TheAssetsCarryAUiFontThatDrawsAndItsLicence) {
    const engine::Resources resources(ONESTROKE_ASSETS);
    const auto file = resources.fontFile(FontLocator::kAssetsFont);
    ASSERT_TRUE(file);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    {
        FontPtr font(TTF_OpenFont(file->string().c_str(), 24));
        ASSERT_NE(font, nullptr) << TTF_GetError();
        SurfacePtr text(TTF_RenderUTF8_Blended(font.get(), "Level 1", SDL_Color{255, 255, 255, 255}));
        ASSERT_NE(text, nullptr) << TTF_GetError();
        EXPECT_GT(text->w, 40);
    }
    TTF_Quit();

    std::ifstream licence(file->parent_path() / "DejaVuSans-LICENCE.txt");
    std::ostringstream words;
    words << licence.rdbuf();
    EXPECT_NE(words.str().find("Bitstream Vera"), std::string::npos);
}

}  // namespace
}  // namespace sdl

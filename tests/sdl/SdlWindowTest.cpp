// A big page on a dense screen can have more pixels than a texture may hold
// (a 4000 x 4000 page at three device pixels each): the frame is then drawn
// at the largest size that fits, in the screen's shape, instead of the game
// stopping because its frame texture cannot be made.
#include "sdl/SdlWindow.h"

#include <gtest/gtest.h>

namespace sdl {
namespace {

struct TextureFit {
    const char* name;
    int w, h, maxW, maxH;
    std::pair<int, int> frame;
};

class SdlWindowFit : public ::testing::TestWithParam<TextureFit> {};

TEST_P(SdlWindowFit, TheFrameIsTheDrawableUnlessATextureCannotHoldIt) {
    const TextureFit& c = GetParam();
    EXPECT_EQ(SdlWindow::fitTexture(c.w, c.h, c.maxW, c.maxH), c.frame);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SdlWindowFit,
                         ::testing::Values(TextureFit{"Fits", 1170, 1950, 8192, 8192, {1170, 1950}},
                                           TextureFit{"NoLimit", 20000, 9000, 0, 0, {20000, 9000}},
                                           TextureFit{"ExactlyTheLimit", 8192, 8192, 8192, 8192, {8192, 8192}},
                                           TextureFit{"TooTall", 7200, 12000, 8192, 8192, {4915, 8192}},
                                           TextureFit{"TooWide", 12000, 300, 8192, 8192, {8192, 204}},
                                           TextureFit{"BothTooLarge", 16384, 10000, 4096, 4096, {4096, 2500}},
                                           TextureFit{"ASliverStaysAPixel", 100000, 1, 4096, 4096, {4096, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sdl

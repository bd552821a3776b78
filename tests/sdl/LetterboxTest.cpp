/*
 * Checks how a 480 x 800 canvas with y up maps to an output with y down. A table of output sizes
 * pins scale and centred viewport, then boxes and points go through the same mapping, one set back
 * again.
 */
#include "sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace sdl {
namespace {

struct FitCase {
    const char* name;
    int width, height;
    float scale;
    PixelRect viewport;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, CentresTheCanvasAtTheLargestUniformScale) {
    const FitCase& c = GetParam();
    const Letterbox box(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale(), c.scale);
    EXPECT_EQ(box.viewport(), c.viewport);
}

// The smaller of width / 480 and height / 800 wins: Half gives min(0.5, 1), so 400 rows are drawn
// with (800 - 400) / 2 = 200 above.
INSTANTIATE_TEST_SUITE_P(Sizes, LetterboxFit,
                         ::testing::Values(FitCase{"Canvas", 480, 800, 1.f, {0, 0, 480, 800}},
                                           FitCase{"HiDpi", 960, 1600, 2.f, {0, 0, 960, 1600}},
                                           FitCase{"Wide", 1000, 800, 1.f, {260, 0, 480, 800}},  // bars left and right
                                           FitCase{"Tall", 480, 1000, 1.f, {0, 100, 480, 800}},  // bars above and below
                                           FitCase{"Half", 240, 800, 0.5f, {0, 200, 240, 400}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, CanvasYUpBecomesOutputYDown) {
    const Letterbox box(480, 800);
    // A box is placed by its top edge: canvas y 0 + 30 lies 800 - 30 = 770 rows down.
    EXPECT_EQ(box.toOutput({10.f, 0.f, 20.f, 30.f}), (PixelRect{10, 770, 20, 30}));
    const engine::Vec2 top = box.toOutputPoint({0.f, 800.f});
    EXPECT_FLOAT_EQ(top.x, 0.f);
    EXPECT_FLOAT_EQ(top.y, 0.f);
}

TEST(Letterbox, WindowPixelsMapBackToTheCanvasPointThatWasDrawnThere) {
    const Letterbox box(1000, 900);  // scale 1.125, bars on the sides
    for (const engine::Vec2 p : {engine::Vec2{0.f, 0.f}, engine::Vec2{240.f, 400.f}, engine::Vec2{479.f, 13.f}}) {
        // Points stay unrounded: x 479 becomes 230 + 479 * 1.125 = 768.875; snapping it to 769
        // would miss the tolerance on the way back.
        const engine::Vec2 out = box.toOutputPoint(p);
        const engine::Vec2 back = box.toCanvas(out.x, out.y);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // A click in the left bar lands left of the canvas, not on its edge.
    EXPECT_LT(box.toCanvas(10.f, 450.f).x, 0.f);
}

TEST(Letterbox, TouchingBoxesStayTouchingAtFractionalScales) {
    const Letterbox box(700, 1000);  // scale 1.25, offset 50 on the x axis
    // The shared edge falls at 50 + 33.3 * 1.25 = 91.625, so both boxes must round it alike or a
    // gap or overlap shows.
    const PixelRect left = box.toOutput({0.f, 0.f, 33.3f, 10.f});
    const PixelRect right = box.toOutput({33.3f, 0.f, 33.3f, 10.f});
    EXPECT_EQ(left.x + left.w, right.x);
}

}  // namespace
}  // namespace sdl

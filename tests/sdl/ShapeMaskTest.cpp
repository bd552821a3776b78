/*
 * Renders shape masks and checks picked pixels, soft edges, stretched and empty sizes, then whole
 * boxes pixel by pixel against two separate models. The first model works out a pixel's coverage
 * from its distance to the rounded outline. The second puts the mask together again from
 * ShapeMask::corners and a solid rest, which ties corners to render. Each test makes its own
 * masks, so none depends on another having run.
 */
#include "sdl/ShapeMask.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace sdl {
namespace {

using engine::ShapeKind;

// One pixel looked up in one shape. It must lie off the soft edge, as a partly covered pixel
// equals neither 255 nor 0.
struct Probe {
    ShapeKind kind;
    // For a RoundedRect, the corner radius as a share of half the shorter side: 0.5 in a 64 x 64
    // mask gives 16 pixels.
    float param;
    int x, y;      // in a 64 x 64 mask
    bool covered;  // fully covered (255) or empty (0)
    const char* name;  // where it probes
};

class ShapeMaskProbe : public ::testing::TestWithParam<Probe> {};

TEST_P(ShapeMaskProbe, CoversWhatTheShapeCovers) {
    const Probe& p = GetParam();
    const ShapeMask mask = ShapeMask::render(p.kind, p.param, 64, 64);
    EXPECT_EQ(mask.at(p.x, p.y), p.covered ? 255 : 0) << p.name;
}

// The lambda turns each probe's name into the test's name, so names must be unique and hold no
// spaces or punctuation. Both RoundedRect probes sit in row 0: with a radius of 16 the corner
// pixel's centre is about 5.9 pixels outside the outline, while the middle one is half a pixel
// inside and so fully covered.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeMaskProbe,
    ::testing::Values(Probe{ShapeKind::Rect, 0.f, 0, 0, true, "RectCorner"},
                      Probe{ShapeKind::RoundedRect, 0.5f, 0, 0, false, "RoundedCorner"},
                      Probe{ShapeKind::RoundedRect, 0.5f, 32, 0, true, "RoundedEdgeMiddle"},
                      Probe{ShapeKind::Circle, 0.f, 32, 32, true, "CircleCentre"},
                      Probe{ShapeKind::Circle, 0.f, 2, 2, false, "CircleCorner"},
                      Probe{ShapeKind::Ring, 0.2f, 32, 32, false, "RingHole"},
                      Probe{ShapeKind::Ring, 0.2f, 32, 2, true, "RingBand"},
                      Probe{ShapeKind::Bar, 0.f, 0, 0, false, "CapsuleCorner"},
                      Probe{ShapeKind::Star, 0.f, 32, 36, true, "StarBody"},
                      Probe{ShapeKind::Star, 0.f, 32, 60, false, "StarBetweenTheLegs"},
                      Probe{ShapeKind::Star, 0.f, 32, 8, true, "StarTopPoint"},
                      Probe{ShapeKind::Padlock, 0.f, 10, 55, true, "PadlockBody"},
                      Probe{ShapeKind::Padlock, 0.f, 32, 16, false, "PadlockInsideTheShackle"},
                      Probe{ShapeKind::Padlock, 0.f, 2, 2, false, "PadlockBesideTheShackle"},
                      Probe{ShapeKind::Check, 0.f, 25, 50, true, "CheckAtTheBend"},
                      Probe{ShapeKind::Check, 0.f, 5, 5, false, "CheckUpperLeft"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeMask, EdgesAreAntiAliased) {
    // A circle's outline passes through pixels; some must be partly covered.
    const ShapeMask mask = ShapeMask::render(ShapeKind::Circle, 0.f, 40, 40);
    // Row 10 has its centre 9.5 above the circle's, so with radius 20 the outline crosses it near
    // x = 2.4 and x = 37.6: one partly covered pixel on each side at least.
    int partial = 0;
    for (int x = 0; x < 40; ++x) {
        const int a = mask.at(x, 10);
        if (a > 0 && a < 255) ++partial;
    }
    EXPECT_GE(partial, 2);
}

// The circle stretches with its box. A round one of diameter 20 in the middle would leave the
// pixel at (2, 10) empty.
TEST(ShapeMask, EllipseFillsANonSquareBox) {
    const ShapeMask mask = ShapeMask::render(ShapeKind::Circle, 0.f, 100, 20);
    EXPECT_EQ(mask.at(2, 10), 255);   // near the left end
    EXPECT_EQ(mask.at(50, 1), 255);   // near the top middle
    EXPECT_EQ(mask.at(3, 2), 0);      // corner
}

// A negative width is treated like zero rather than reaching the allocation as a size.
TEST(ShapeMask, EmptySizesGiveEmptyMasks) {
    EXPECT_TRUE(ShapeMask::render(ShapeKind::Rect, 0.f, 0, 10).alpha().empty());
    EXPECT_TRUE(ShapeMask::render(ShapeKind::Rect, 0.f, -5, 10).alpha().empty());
}

// Boxes are worked out only at the ends of each row; every pixel must still
// be what the box's distance gives it, down to boxes whose rows are one
// fully covered pixel, and a panel as a dense screen shows it.
TEST(ShapeMask, BoxesHaveTheirDistancesCoverageInEveryPixel) {
    const auto expected = [](int w, int h, float radius, int x, int y) {
        // Distances are taken from the pixel's centre to the inner box, which is the full box
        // shrunk by the radius; by symmetry one quadrant stands for all four.
        const float qx = std::abs(x + 0.5f - w * 0.5f) - (w * 0.5f - radius);
        const float qy = std::abs(y + 0.5f - h * 0.5f) - (h * 0.5f - radius);
        // Outside the inner box the first term counts, inside it the second, and taking off the
        // radius gives a distance that is negative within the shape. In a 40 x 64 box with radius
        // 10, pixel (3, 2) has qx 6.5 and qy 7.5, so d is about -0.075.
        const float d = std::sqrt(std::max(qx, 0.f) * std::max(qx, 0.f) + std::max(qy, 0.f) * std::max(qy, 0.f)) +
                        std::min(std::max(qx, qy), 0.f) - radius;
        // Coverage falls from full to none over one pixel across the outline: d = -0.075 gives
        // 0.575 and so 147. Rounding must match render's, since the comparison allows no
        // tolerance.
        return static_cast<int>(std::lround(std::clamp(0.5f - d, 0.f, 1.f) * 255.f));
    };
    struct Box {
        ShapeKind kind;
        float param;
    };
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {3, 3}, {4, 7}, {5, 2}, {9, 9}, {17, 6}, {40, 64}, {975, 1462}};
    for (const Box box : {Box{ShapeKind::Rect, 0.f}, Box{ShapeKind::RoundedRect, 0.08f}, Box{ShapeKind::RoundedRect, 0.5f},
                          Box{ShapeKind::Bar, 0.f}}) {
        for (const auto& [w, h] : sizes) {
            const ShapeMask mask = ShapeMask::render(box.kind, box.param, w, h);
            const float half = std::min(w, h) * 0.5f;
            // A Bar takes the largest radius that fits, so its short ends are half circles. For 17
            // x 6 that is 3, where a RoundedRect of 0.5 gets 1.5.
            const float radius = box.kind == ShapeKind::Rect ? 0.f : box.kind == ShapeKind::Bar ? half : box.param * half;
            // Mismatches are counted and checked once per box, as the largest has over a million
            // pixels and could otherwise report each one.
            int wrong = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) wrong += mask.at(x, y) != expected(w, h, radius, x, y);
            }
            EXPECT_EQ(wrong, 0) << "kind " << static_cast<int>(box.kind) << " " << box.param << ", " << w << " x " << h;
        }
    }
}

// A box drawn as its corners and fills of the rest must be its whole mask:
// the corners hold the mask's own pixels, all else is covered. Boxes whose
// corners would meet have none.
TEST(ShapeMask, BoxCornersAndCoveredRestMakeTheWholeMask) {
    struct Box {
        ShapeKind kind;
        float param;
    };
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {4, 7}, {9, 9}, {17, 6}, {40, 64}, {438, 175}, {740, 20},
                                         {1053, 809}, {975, 1462}};
    // Counts the boxes really compared, because those without corners are skipped and the test
    // could otherwise pass having checked nothing.
    int withCorners = 0;
    for (const Box box : {Box{ShapeKind::RoundedRect, 0.08f}, Box{ShapeKind::RoundedRect, 0.45f},
                          Box{ShapeKind::RoundedRect, 1.f}, Box{ShapeKind::RoundedRect, 0.f}, Box{ShapeKind::Bar, 0.f}}) {
        for (const auto& [w, h] : sizes) {
            const ShapeMask mask = ShapeMask::render(box.kind, box.param, w, h);
            const auto corners = ShapeMask::corners(box.kind, box.param, w, h);
            if (!corners) continue;
            ++withCorners;
            const int rows = corners->top + corners->bottom;
            // These stop the test before the loop below could read outside the corner mask: the
            // four corners must fit in the box without overlapping, and be packed together with no
            // gap.
            ASSERT_LE(2 * corners->width, w);
            ASSERT_LE(rows, h);
            ASSERT_EQ(corners->mask.width(), 2 * corners->width);
            ASSERT_EQ(corners->mask.height(), rows);
            int wrong = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const bool inX = x < corners->width || x >= w - corners->width;
                    const bool inY = y < corners->top || y >= h - corners->bottom;
                    // Right and bottom corners are moved back over the left-out middle. With w =
                    // 40 and a corner width of 10, column 35 reads column 15 of the 20 in the
                    // corner mask.
                    const int cx = x < corners->width ? x : x - (w - 2 * corners->width);
                    const int cy = y < corners->top ? y : y - (h - rows);
                    // Only a pixel in both a corner column and a corner row comes from the corner
                    // mask; the edges between corners must be solid.
                    const int composed = inX && inY ? corners->mask.at(cx, cy) : 255;
                    wrong += mask.at(x, y) != composed;
                }
            }
            EXPECT_EQ(wrong, 0) << "kind " << static_cast<int>(box.kind) << " " << box.param << ", " << w << " x " << h;
        }
    }
    EXPECT_GE(withCorners, 20);
    // The win panel's plates, a button, a line: drawn by their corners.
    EXPECT_TRUE(ShapeMask::corners(ShapeKind::RoundedRect, 0.08f, 1053, 809));
    EXPECT_TRUE(ShapeMask::corners(ShapeKind::RoundedRect, 0.45f, 438, 175));
    EXPECT_TRUE(ShapeMask::corners(ShapeKind::Bar, 0.f, 740, 20));
    EXPECT_FALSE(ShapeMask::corners(ShapeKind::RoundedRect, 0.f, 100, 100));  // no corners to speak of
    // Only the RoundedRect and Bar kinds are expected to be split; a circle and a plain rectangle
    // are refused even at a roomy size.
    EXPECT_FALSE(ShapeMask::corners(ShapeKind::Circle, 0.f, 100, 100));
    EXPECT_FALSE(ShapeMask::corners(ShapeKind::Rect, 0.f, 100, 100));
}

}  // namespace
}  // namespace sdl

#include "sdl/ShapeMask.h"

#include <gtest/gtest.h>

namespace sdl {
namespace {

using engine::ShapeKind;

struct Probe {
    ShapeKind kind;
    float param;
    int x, y;      // in a 64 x 64 mask
    bool covered;  // fully covered (255) or empty (0)
    const char* where;
};

class ShapeMaskProbe : public ::testing::TestWithParam<Probe> {};

TEST_P(ShapeMaskProbe, CoversWhatTheShapeCovers) {
    const Probe& p = GetParam();
    const ShapeMask mask = ShapeMask::render(p.kind, p.param, 64, 64);
    EXPECT_EQ(mask.at(p.x, p.y), p.covered ? 255 : 0) << p.where;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeMaskProbe,
    ::testing::Values(Probe{ShapeKind::Rect, 0.f, 0, 0, true, "rect corner"},
                      Probe{ShapeKind::RoundedRect, 0.5f, 0, 0, false, "rounded corner"},
                      Probe{ShapeKind::RoundedRect, 0.5f, 32, 0, true, "rounded edge middle"},
                      Probe{ShapeKind::Circle, 0.f, 32, 32, true, "circle centre"},
                      Probe{ShapeKind::Circle, 0.f, 2, 2, false, "circle corner"},
                      Probe{ShapeKind::Ring, 0.2f, 32, 32, false, "ring hole"},
                      Probe{ShapeKind::Ring, 0.2f, 32, 2, true, "ring band"},
                      Probe{ShapeKind::Bar, 0.f, 0, 0, false, "capsule corner"},
                      Probe{ShapeKind::Star, 0.f, 32, 36, true, "star body"},
                      Probe{ShapeKind::Star, 0.f, 32, 60, false, "star, between the legs"},
                      Probe{ShapeKind::Star, 0.f, 32, 8, true, "star, top point"},
                      Probe{ShapeKind::Padlock, 0.f, 10, 55, true, "padlock body"},
                      Probe{ShapeKind::Padlock, 0.f, 32, 16, false, "padlock, inside the shackle"},
                      Probe{ShapeKind::Padlock, 0.f, 2, 2, false, "padlock, beside the shackle"},
                      Probe{ShapeKind::Check, 0.f, 25, 50, true, "check, at the bend"},
                      Probe{ShapeKind::Check, 0.f, 5, 5, false, "check, upper left"}));

TEST(ShapeMask, EdgesAreAntiAliased) {
    // A circle's outline passes through pixels; some must be partly covered.
    const ShapeMask mask = ShapeMask::render(ShapeKind::Circle, 0.f, 40, 40);
    int partial = 0;
    for (int x = 0; x < 40; ++x) {
        const int a = mask.at(x, 10);
        if (a > 0 && a < 255) ++partial;
    }
    EXPECT_GE(partial, 2);
}

TEST(ShapeMask, EllipseFillsANonSquareBox) {
    const ShapeMask mask = ShapeMask::render(ShapeKind::Circle, 0.f, 100, 20);
    EXPECT_EQ(mask.at(2, 10), 255);   // near the left end
    EXPECT_EQ(mask.at(50, 1), 255);   // near the top middle
    EXPECT_EQ(mask.at(3, 2), 0);      // corner
}

TEST(ShapeMask, EmptySizesGiveEmptyMasks) {
    EXPECT_TRUE(ShapeMask::render(ShapeKind::Rect, 0.f, 0, 10).alpha().empty());
    EXPECT_TRUE(ShapeMask::render(ShapeKind::Rect, 0.f, -5, 10).alpha().empty());
}

}  // namespace
}  // namespace sdl

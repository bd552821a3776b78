/*
 * Checks how an alpha mask is split into rectangular pieces for drawing. Masks come from rendered
 * shapes or hand-made arrays, go through BlitPlan::build, and the resulting pieces are tested in
 * two ways: expectSound compares them with the mask pixel by pixel, and opaqueArea measures how
 * much of the mask became opaque pieces. The first guards correctness, the second guards the gain,
 * since a plan with no opaque pieces at all could still be sound.
 */
#include "sdl/BlitPlan.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdl/ShapeMask.h"

namespace sdl {
namespace {

using engine::ShapeKind;

// Every pixel with some coverage lies in exactly one piece, pixels outside
// every piece are empty, and an opaque piece holds only fully covered pixels:
// what makes drawing the pieces the same as copying the whole texture.
void expectSound(const BlitPlan& plan, const std::vector<std::uint8_t>& alpha, int w, int h, const std::string& what) {
    // One counter per pixel, row by row without padding, so alpha must be packed the same way:
    // pixel x,y sits at y * w + x.
    std::vector<int> hits(alpha.size(), 0);
    for (const BlitPlan::Piece& piece : plan.pieces()) {
        ASSERT_GT(piece.rect.w, 0) << what;
        ASSERT_GT(piece.rect.h, 0) << what;
        ASSERT_GE(piece.rect.x, 0) << what;
        ASSERT_GE(piece.rect.y, 0) << what;
        ASSERT_LE(piece.rect.x + piece.rect.w, w) << what;
        ASSERT_LE(piece.rect.y + piece.rect.h, h) << what;
        for (int y = piece.rect.y; y < piece.rect.y + piece.rect.h; ++y) {
            for (int x = piece.rect.x; x < piece.rect.x + piece.rect.w; ++x) {
                ++hits[static_cast<std::size_t>(y * w + x)];
                if (piece.opaque) {
                    ASSERT_EQ(alpha[static_cast<std::size_t>(y * w + x)], 255) << what << " at " << x << "," << y;
                }
            }
        }
    }
    // Two hits would blend a partly covered pixel twice. An empty pixel may lie inside a piece or
    // outside, so only covered ones must be hit.
    for (int i = 0; i < w * h; ++i) {
        ASSERT_LE(hits[static_cast<std::size_t>(i)], 1) << what << ": pixel " << i % w << "," << i / w << " drawn twice";
        if (alpha[static_cast<std::size_t>(i)] != 0) {
            ASSERT_EQ(hits[static_cast<std::size_t>(i)], 1) << what << ": pixel " << i % w << "," << i / w << " left out";
        }
    }
}

// Summing areas equals counting pixels only because pieces do not overlap, which expectSound
// checks.
long opaqueArea(const BlitPlan& plan) {
    long area = 0;
    for (const auto& piece : plan.pieces()) {
        if (piece.opaque) area += static_cast<long>(piece.rect.w) * piece.rect.h;
    }
    return area;
}

TEST(BlitPlanTest, PiecesOfEveryShapeCoverItExactlyOnce) {
    const ShapeKind kinds[] = {ShapeKind::Rect, ShapeKind::RoundedRect, ShapeKind::Circle, ShapeKind::Ring,
                               ShapeKind::Bar,  ShapeKind::Star,        ShapeKind::Padlock, ShapeKind::Check};
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 17}, {64, 64}, {260, 84}, {37, 101}, {480, 12}};
    for (const ShapeKind kind : kinds) {
        for (const auto& [w, h] : sizes) {
            for (const float param : {0.f, 0.3f, 1.f}) {
                const ShapeMask mask = ShapeMask::render(kind, param, w, h);
                const BlitPlan plan = BlitPlan::build(mask.alpha().data(), w, h, w);
                expectSound(plan, mask.alpha(), w, h,
                            "shape " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(w) + "x" +
                                std::to_string(h) + " param " + std::to_string(param));
            }
        }
    }
}

TEST(BlitPlanTest, MostOfARoundShapeBecomesFills) {
    const ShapeMask circle = ShapeMask::render(ShapeKind::Circle, 0.f, 80, 80);
    long covered = 0;
    for (std::uint8_t a : circle.alpha()) covered += a == 255;
    const BlitPlan plan = BlitPlan::build(circle.alpha().data(), 80, 80, 80);
    // In whole numbers, more than 80 percent of the fully covered pixels must lie in opaque
    // pieces.
    EXPECT_GT(opaqueArea(plan) * 10, covered * 8);

    const ShapeMask button = ShapeMask::render(ShapeKind::RoundedRect, 0.45f, 260, 84);
    const BlitPlan buttonPlan = BlitPlan::build(button.alpha().data(), 260, 84, 260);
    // Measured against the whole box, not the covered pixels: of 260 * 84 = 21840 pixels, more
    // than 19656 must be opaque.
    EXPECT_GT(opaqueArea(buttonPlan) * 10, 260L * 84 * 9);
}

TEST(BlitPlanTest, EmptyGapsAreSkippedAndStridedAlphaIsRead) {
    // Two blocks of partial coverage with empty columns between them, as
    // letters of a text; alpha is every fourth byte, as in a 32-bit surface.
    const int w = 40, h = 12;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w * h), 0);
    for (int y = 1; y < 11; ++y) {
        for (int x = 2; x < 14; ++x) alpha[static_cast<std::size_t>(y * w + x)] = 128;
        for (int x = 20; x < 36; ++x) alpha[static_cast<std::size_t>(y * w + x)] = 40;
    }
    // The other three bytes of each pixel are 0xFF, so reading one of them as alpha would turn
    // gaps into full coverage and fail the checks.
    std::vector<std::uint8_t> pixels(alpha.size() * 4, 0xFF);
    for (std::size_t i = 0; i < alpha.size(); ++i) pixels[i * 4 + 3] = alpha[i];
    // Starts at the first alpha byte, with 160 bytes to a row and 4 to a pixel: pixel 2,1 is read
    // at 3 + 160 + 8 = 171.
    const BlitPlan plan = BlitPlan::build(pixels.data() + 3, w, h, w * 4, 4);
    expectSound(plan, alpha, w, h, "two letters");
    // Columns 2 to 13 and rows 1 to 10 give 12 x 10. The order of the pieces counts too, left
    // before right.
    EXPECT_EQ(plan.pieces(), (std::vector<BlitPlan::Piece>{{{2, 1, 12, 10}, false}, {{20, 1, 16, 10}, false}}));

    const std::vector<std::uint8_t> nothing(16, 0);
    EXPECT_TRUE(BlitPlan::build(nothing.data(), 4, 4, 4).pieces().empty());
}

}  // namespace
}  // namespace sdl

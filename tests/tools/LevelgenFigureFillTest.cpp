#include "FigureCutter.h"
#include "FigureFill.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace levelgen {
namespace {

// A figure drawn by its outline: lattice points on a path, each joined to the next.
Blueprint outline(const std::vector<Point>& points, bool closed) {
    Blueprint figure("test", "outline", "none", 3, {1, 1});
    for (const Point p : points) {
        figure.addPoint(p);
    }
    const int count = static_cast<int>(points.size());
    for (int k = 0; k + 1 < count; ++k) {
        figure.addLink(k, k + 1);
    }
    if (closed) {
        figure.addLink(count - 1, 0);
    }
    return figure;
}

// The ring of a 3 x 3 lattice: its middle is free to fill.
Blueprint ring() {
    return outline({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}, true);
}

TEST(LevelgenFigureFill, FillsTheInsideWithoutCrossingTheOutline) {
    const Blueprint figure = ring();
    const Blueprint fill = FigureFill::of(figure);
    ASSERT_GT(fill.links().size(), figure.links().size());
    ASSERT_EQ(fill.points().size(), figure.points().size() + 1) << "the free middle becomes a point";
    for (std::size_t k = 0; k < figure.links().size(); ++k) {
        EXPECT_EQ(fill.links()[k], figure.links()[k]);
    }
    const auto& at = fill.points();
    for (std::size_t p = 0; p < fill.links().size(); ++p) {
        for (std::size_t q = p + 1; q < fill.links().size(); ++q) {
            const auto [a, b] = fill.links()[p];
            const auto [c, d] = fill.links()[q];
            // At the board's scale, where the crossing test's tolerance is meant.
            auto big = [&](int i) { return Point{at[static_cast<std::size_t>(i)].x * 200, at[static_cast<std::size_t>(i)].y * 200}; };
            EXPECT_FALSE(segmentsCross(big(a), big(b), big(c), big(d))) << "lines " << p << " and " << q;
        }
    }
}

TEST(LevelgenFigureFill, LeavesANotchOpen) {
    // A U: the lines across its mouth would close a shape the picture does not have.
    const Blueprint figure = outline({{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, false);
    EXPECT_EQ(FigureFill::of(figure).links().size(), figure.links().size());
}

TEST(LevelgenFigureFill, GrowingKeepsTheOutlineAndGivesTheOddPointsAsked) {
    const Blueprint figure = ring();
    const Blueprint fill = FigureFill::of(figure);
    const FigureCutter cutter(fill);
    const int own = static_cast<int>(figure.links().size());
    for (const int odd : {0, 2}) {
        for (const double richness : {0.0, 0.5, 1.0}) {
            for (std::uint64_t seed = 1; seed <= 20; ++seed) {
                Random random(seed);
                const auto links = cutter.grow(own, odd, richness, random);
                ASSERT_TRUE(links) << "odd " << odd << " richness " << richness << " seed " << seed;
                // The ring's middle offers a run between any two of its points.
                for (int k = 0; k < own; ++k) {
                    EXPECT_TRUE(std::binary_search(links->begin(), links->end(), k)) << "outline line " << k;
                }
                std::vector<int> degree(fill.points().size(), 0);
                for (const int k : *links) {
                    ++degree[static_cast<std::size_t>(fill.links()[static_cast<std::size_t>(k)].first)];
                    ++degree[static_cast<std::size_t>(fill.links()[static_cast<std::size_t>(k)].second)];
                }
                EXPECT_EQ(std::count_if(degree.begin(), degree.end(), [](int d) { return d % 2 == 1; }), odd)
                    << "richness " << richness << " seed " << seed;
            }
        }
    }
}

// The search for a harder level flips small loops of the lines a picture can spare: a flip may
// move the joints but never a point's parity or a line the picture keeps, and flipping the
// same loop again gives the level back.
TEST(LevelgenFigureFill, FlippingASpareLoopKeepsTheParityAndTheKeptLines) {
    Blueprint figure = ring();
    figure.keep(0);
    figure.keep(4);
    const Blueprint fill = FigureFill::of(figure);
    const FigureCutter cutter(fill);
    ASSERT_FALSE(cutter.spareLoops().empty());
    Random random(3);
    const auto links = cutter.grow(static_cast<int>(figure.links().size()), 2, 0.5, random);
    ASSERT_TRUE(links);
    std::vector<char> drawn(fill.links().size(), 0);
    for (const int k : *links) {
        drawn[static_cast<std::size_t>(k)] = 1;
    }
    auto parity = [&] {
        std::vector<int> degree(fill.points().size(), 0);
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            degree[static_cast<std::size_t>(fill.links()[k].first)] += drawn[k];
            degree[static_cast<std::size_t>(fill.links()[k].second)] += drawn[k];
        }
        std::vector<int> odd;
        for (const int d : degree) {
            odd.push_back(d % 2);
        }
        return odd;
    };
    const std::vector<int> before = parity();
    const std::vector<char> start = drawn;
    for (const std::vector<int>& loop : cutter.spareLoops()) {
        ASSERT_GE(loop.size(), 3U);
        for (const int k : loop) {
            EXPECT_NE(k, 0);
            EXPECT_NE(k, 4);
        }
        cutter.flip(loop, drawn);
        EXPECT_EQ(parity(), before);
        cutter.flip(loop, drawn);
        EXPECT_EQ(drawn, start);
    }
}

}  // namespace
}  // namespace levelgen

#include "CaseName.h"
#include "DifficultyKinds.h"
#include "StrokeCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace levelgen {
namespace {

using Kind = DifficultyKinds::Trap;
using Hard = DifficultyKinds::Hard;

Level graph(std::vector<Point> nodes, std::vector<Link> links) { return Level{std::move(nodes), std::move(links), {}}; }

// Nodes round a circle: where they lie plays no part in any measure.
std::vector<Point> around(int count) {
    std::vector<Point> points;
    for (int k = 0; k < count; ++k) {
        const double turn = 2 * std::numbers::pi * k / count;
        points.push_back({240 + 200 * std::cos(turn), 240 + 200 * std::sin(turn)});
    }
    return points;
}

// A ring of `count` nodes from `first` on, into `links`.
void ring(std::vector<Link>& links, int first, int count) {
    for (int k = 0; k < count; ++k) {
        links.push_back({first + k, first + (k + 1) % count});
    }
}

// Two triangles through joint 3.
Level bowTie() { return graph(around(5), {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 3}}); }

// A triangle 1-2-3 and a ring of `far` nodes from 4 on, joined by the bridge 3-4: crossing
// first from 3 strands the triangle with the whole ring still to draw.
Level bridged(int far) {
    std::vector<Link> links;
    ring(links, 1, 3);
    links.push_back({3, 4});
    ring(links, 4, far);
    return graph(around(3 + far), links);
}

// A house with both diagonals: one body, no joint; its two lower corners are odd.
Level envelope() {
    return graph({{240, 440}, {40, 240}, {440, 240}, {40, 40}, {440, 40}},
                 {{1, 2}, {2, 3}, {3, 1}, {2, 4}, {4, 5}, {5, 3}, {2, 5}, {3, 4}});
}

// A fan: node 1 on two triangles and a tail to node 6, so the stroke starts at a node of five
// links (or at the tail's end) and the tail's link is a bridge.
Level fan() { return graph(around(6), {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 1}, {1, 6}}); }

struct Measured {
    const char* what;
    Level level;
    std::vector<Kind> kinds;
    std::vector<Hard> hard;
    int startDegree;
    int joints;
    int longestTrap;
    double meanTrap;
    double trapChance;  // the random player's, worked out by hand
    long long solutions;
};

class LevelgenDifficultyKinds : public testing::TestWithParam<Measured> {};

TEST_P(LevelgenDifficultyKinds, MeasuresWhatTheDrawingHolds) {
    const Measured& expected = GetParam();
    const DifficultyKinds kinds(expected.level);
    EXPECT_EQ(kinds.traps(), expected.kinds) << kinds.summary();
    EXPECT_EQ(kinds.hard(), expected.hard) << kinds.summary();
    EXPECT_EQ(kinds.startDegree(), expected.startDegree);
    EXPECT_EQ(kinds.joints(), expected.joints);
    EXPECT_EQ(kinds.longestTrap(), expected.longestTrap);
    EXPECT_NEAR(kinds.meanTrap(), expected.meanTrap, 1e-9);
    EXPECT_NEAR(kinds.trapChance(), expected.trapChance, 1e-9);
    EXPECT_EQ(kinds.solutions(), expected.solutions);
    EXPECT_TRUE(kinds.exact());
}

const Measured kMeasured[] = {
    // From a corner, back at the joint the link home strands the other triangle: stuck at
    // once (arrived by the triangle's far side) or one link later; the middle cannot fail.
    // Two ways round, each triangle either way: 2 strokes up to direction.
    {"a bow tie's joint", bowTie(), {Kind::jointLoop}, {}, 4, 1, 1, 0.5, 4.0 / 15, 2},
    // From either end of the bridge, crossing first is 1 in 3; from 3 the ring is left, from
    // 4 the triangle. The ends sit side by side on a drawing three links wide.
    {"a bridge", bridged(3), {Kind::wrongStart, Kind::bridge}, {Hard::detour}, 3, 2, 3, 3, 1.0 / 3, 4},
    // The same with a ring of ten beyond the bridge: the wrong crossing shows ten moves later.
    {"a deep trap", bridged(10), {Kind::wrongStart, Kind::bridge}, {Hard::lateTrap, Hard::detour}, 3, 2, 10, 6.5,
     1.0 / 3, 4},
    // No joint: only the stroke's own links cut the rest, mostly by running into a corner
    // with nothing left there.
    // 20 places, each 1 in 108, 4 of them one link deep; the 44 ways from a corner.
    {"a body with no joint", envelope(), {Kind::wrongStart, Kind::deadEnd, Kind::walledOff}, {}, 3, 0, 1, 0.2,
     20.0 / 108, 44},
    // From node 1 the tail to the end strands both triangles: 1 in 5 at once, 1 in 3 back at
    // node 1 after one triangle; from the tail's end nothing can go wrong. Each triangle
    // either way, in either order: 8.
    {"a start at a node of five links", fan(), {Kind::bridge}, {Hard::fiveLinkStart}, 5, 1, 0, 0,
     (1.0 / 5 + 4 * (1.0 / 5) * (1.0 / 3)) / 2, 8},
};

INSTANTIATE_TEST_SUITE_P(Drawings, LevelgenDifficultyKinds, testing::ValuesIn(kMeasured), caseName<Measured>);

// Loops hung on loops, with more ways of play than the exact search follows when held to a
// small budget.
Level treeOfLoops() {
    std::vector<Link> links;
    ring(links, 1, 4);
    for (int k = 0; k < 4; ++k) {
        const int first = 5 + 3 * k;
        links.push_back({k + 1, first});
        links.push_back({first, first + 1});
        links.push_back({first + 1, first + 2});
        links.push_back({first + 2, k + 1});
    }
    return graph(around(16), links);
}

TEST(LevelgenTrapSearch, TheTrapsTakeEveryRandomPlayerWhoDoesNotFinish) {
    const StrokeCounter strokes(treeOfLoops());
    const StrokeCounter::TrapSearch exact = strokes.traps(1000000, 0, 1);
    ASSERT_TRUE(exact.exact);
    double chance = 0;
    double depth = 0;
    for (const StrokeCounter::TrapSite& site : exact.sites) {
        chance += site.weight;
        depth += site.weight * site.depth;
    }
    EXPECT_NEAR(1 - chance, strokes.finishShare(40000, 11), 0.01);

    // Held to a few positions the search samples walks instead, and finds the same odds.
    const StrokeCounter::TrapSearch sampled = strokes.traps(10, 4000, 5);
    EXPECT_FALSE(sampled.exact);
    double sampledChance = 0;
    double sampledDepth = 0;
    for (const StrokeCounter::TrapSite& site : sampled.sites) {
        sampledChance += site.weight;
        sampledDepth += site.weight * site.depth;
    }
    EXPECT_NEAR(sampledChance, chance, 0.02);
    EXPECT_NEAR(sampledDepth / sampledChance, depth / chance, 0.3);
}

TEST(LevelgenDifficultyKinds, ALevelWithoutAStrokeHasNothingToMeasure) {
    const DifficultyKinds star(graph(around(4), {{1, 2}, {1, 3}, {1, 4}}));
    EXPECT_EQ(star.startDegree(), 0);
    EXPECT_EQ(star.solutions(), 0);
    EXPECT_TRUE(star.traps().empty());
    EXPECT_EQ(star.trapChance(), 0);
    // A ring: every start works and no link can strand another.
    std::vector<Link> links;
    ring(links, 1, 6);
    const DifficultyKinds plain(graph(around(6), links));
    EXPECT_EQ(plain.solutions(), 1);
    EXPECT_TRUE(plain.traps().empty());
    EXPECT_EQ(plain.detour(), -1);
}

}  // namespace
}  // namespace levelgen

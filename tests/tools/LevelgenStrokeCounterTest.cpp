#include "CaseName.h"
#include "Level.h"
#include "LevelRules.h"
#include "StrokeCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace levelgen {
namespace {

Level graph(std::vector<Point> nodes, std::vector<Link> links) { return Level{std::move(nodes), std::move(links), {}}; }

Level triangle() { return graph({{0, 0}, {200, 0}, {100, 170}}, {{1, 2}, {2, 3}, {3, 1}}); }

// Two triangles that share node 3.
Level bowTie() {
    return graph({{0, 0}, {0, 200}, {150, 100}, {300, 0}, {300, 200}},
                 {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 3}});
}

TEST(LevelgenStrokeCounter, ClosedStrokesStartAnywhereOpenOnesAtTheOddNodes) {
    EXPECT_EQ(StrokeCounter(triangle()).validStarts(), (std::vector<int>{1, 2, 3}));
    const Level path = graph({{0, 0}, {100, 0}, {100, 100}}, {{1, 2}, {2, 3}});
    EXPECT_EQ(StrokeCounter(path).validStarts(), (std::vector<int>{1, 3}));
}

TEST(LevelgenStrokeCounter, NoStrokeWithoutOnePieceAndAtMostTwoOddNodes) {
    const Level star = graph({{0, 0}, {100, 0}, {-100, 0}, {0, 100}}, {{1, 2}, {1, 3}, {1, 4}});
    const Level apart = graph({{0, 0}, {100, 0}, {300, 0}, {400, 0}}, {{1, 2}, {3, 4}});
    for (const Level& level : {star, apart}) {
        const StrokeCounter strokes(level);
        EXPECT_TRUE(strokes.validStarts().empty());
        EXPECT_EQ(strokes.countStrokes(100), 0);
        EXPECT_EQ(strokes.finishShare(100, 1), 0);
    }
}

TEST(LevelgenStrokeCounter, CountsEveryStrokeInBothDirectionsUpToTheCap) {
    EXPECT_EQ(StrokeCounter(triangle()).countStrokes(1000), 6);  // 3 starts, 2 ways round
    // From the middle: 4 first links, 2 ways round the other triangle; from a corner: 2 ways
    // into the first triangle, then 2 round the second while passing the middle.
    EXPECT_EQ(StrokeCounter(bowTie()).countStrokes(1000), 24);
    EXPECT_EQ(StrokeCounter(bowTie()).countStrokes(10), 10);
}

TEST(LevelgenStrokeCounter, FinishShareMatchesTheOddsOfARandomPlayer) {
    EXPECT_EQ(StrokeCounter(triangle()).finishShare(500, 3), 1.0);
    // From a corner, the player fails when back at the middle they take the link home
    // before the other triangle: 1 in 3. From the middle nothing can go wrong.
    // (4 x 2/3 + 1) / 5 = 11/15.
    EXPECT_NEAR(StrokeCounter(bowTie()).finishShare(20000, 3), 11.0 / 15.0, 0.015);
    EXPECT_EQ(StrokeCounter(bowTie()).finishShare(2000, 9), StrokeCounter(bowTie()).finishShare(2000, 9));
}

TEST(LevelgenStrokeCounter, CarefulPlayersFailOnlyWhenTheyGuess) {
    // The careful player goes wrong only by a guess at the middle on the way out of the
    // first triangle, and then only by taking the link home: from a corner it finishes
    // with 1 - slip / 3, from the middle always.
    for (const double slip : {0.0, 0.2, 1.0}) {
        EXPECT_NEAR(StrokeCounter(bowTie()).carefulShare(20000, slip, 4), (4 * (1 - slip / 3) + 1) / 5, 0.015)
            << "slip " << slip;
    }
    EXPECT_EQ(StrokeCounter(triangle()).carefulShare(500, 1.0, 4), 1.0);
    // A chain of triangles, each joint a trap for guesses, never catches a player who
    // keeps the rule.
    const Level chain = graph({{0, 0}, {100, 170}, {200, 0}, {300, 170}, {400, 0}, {500, 170}, {600, 0}},
                              {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 3}, {5, 6}, {6, 7}, {7, 5}});
    EXPECT_EQ(StrokeCounter(chain).carefulShare(2000, 0.0, 5), 1.0);
    EXPECT_LT(StrokeCounter(chain).finishShare(2000, 5), 0.7);
    const Level apart = graph({{0, 0}, {100, 0}, {300, 0}, {400, 0}}, {{1, 2}, {3, 4}});
    EXPECT_EQ(StrokeCounter(apart).carefulShare(100, 0, 1), 0);
}

// Every stroke by plain search, trying every link at every step: what the counter's pruning
// must agree with.
std::int64_t strokesByHand(const Level& level) {
    std::vector<char> travelled(level.links.size(), 0);
    const std::function<std::int64_t(int, std::size_t)> from = [&](int node, std::size_t done) -> std::int64_t {
        if (done == level.links.size()) {
            return 1;
        }
        std::int64_t found = 0;
        for (std::size_t k = 0; k < level.links.size(); ++k) {
            const Link& link = level.links[k];
            if (!travelled[k] && (link.a == node || link.b == node)) {
                travelled[k] = 1;
                found += from(link.a == node ? link.b : link.a, done + 1);
                travelled[k] = 0;
            }
        }
        return found;
    };
    std::int64_t total = 0;
    for (int start = 1; start <= static_cast<int>(level.nodes.size()); ++start) {
        total += from(start, 0);
    }
    return total;
}

struct Trap {
    const char* what;
    Level level;
};

class LevelgenStrokeTraps : public testing::TestWithParam<Trap> {};

// The counter and the careful player step round the one link that would cut the rest in
// two; a link missed or one avoided for nothing shows in the count or in a careful player
// who never guesses and still fails.
TEST_P(LevelgenStrokeTraps, CountAndCarefulPlayerSeeEveryCut) {
    const Level& level = GetParam().level;
    const StrokeCounter strokes(level);
    ASSERT_FALSE(strokes.validStarts().empty());
    EXPECT_EQ(strokes.countStrokes(1000000), strokesByHand(level));
    EXPECT_EQ(strokes.carefulShare(300, 0.0, 7), 1.0);
}

std::vector<Point> around(int count) {
    std::vector<Point> points;
    for (int k = 0; k < count; ++k) {
        const double turn = 2 * std::numbers::pi * k / count;
        points.push_back({240 + 200 * std::cos(turn), 240 + 200 * std::sin(turn)});
    }
    return points;
}

Level complete(int count) {
    std::vector<Link> links;
    for (int a = 1; a <= count; ++a) {
        for (int b = a + 1; b <= count; ++b) {
            links.push_back({a, b});
        }
    }
    return graph(around(count), links);
}

const Trap kTraps[] = {
    {"two triangles at one node", bowTie()},
    // Triangles joined by a path of two links: both are cuts until the far triangle is done.
    {"two triangles on a path", graph(around(7), {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 5}})},
    // A house: odd at the two lower corners, the roof and the walls in loops.
    {"a house", graph(around(5), {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}, {2, 4}, {4, 5}, {5, 1}})},
    // Loops hung on loops: every joint a trap.
    {"a tree of loops",
     graph(around(9), {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 3}, {1, 6}, {6, 7}, {7, 1}, {5, 8}, {8, 9}, {9, 5}})},
    {"a ladder with a tail", graph(around(7), {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {2, 5}, {5, 6}, {6, 3}, {3, 7}})},
    {"every node linked to every other of five", complete(5)},
};

INSTANTIATE_TEST_SUITE_P(Shapes, LevelgenStrokeTraps, testing::ValuesIn(kTraps), caseName<Trap>);

// Two rings of six through one joint: a player who comes round the first ring to the joint
// and goes on round it again is stuck back at the start, as many links later as are left of
// that ring.
Level figureEight() {
    return graph(around(11), {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11},
                              {11, 1}});
}

TEST(LevelgenStrokeCounter, PlayersWhoLookAheadFallOnlyForTrapsThatCloseLater) {
    // The bow tie's wrong way is stuck two links on: looking one ahead misses it.
    EXPECT_LT(StrokeCounter(bowTie()).lookaheadShare(2000, 1, 3), 0.95);
    EXPECT_EQ(StrokeCounter(bowTie()).lookaheadShare(2000, 2, 3), 1.0);
    // Going on round a ring of six is stuck up to five links on: looking two ahead misses
    // it, looking six ahead never does.
    const StrokeCounter eight(figureEight());
    EXPECT_LT(eight.lookaheadShare(2000, 2, 3), 0.95);
    EXPECT_EQ(eight.lookaheadShare(2000, 6, 3), 1.0);
    EXPECT_LT(eight.finishShare(2000, 3), eight.lookaheadShare(2000, 2, 3));
}

TEST(LevelgenStrokeCounter, ALevelCanBeFailedWhenSomeStrokeMeetsALinkThatCutsTheRest) {
    EXPECT_FALSE(StrokeCounter(triangle()).canFail(1000));
    const Level path = graph({{0, 0}, {100, 0}, {100, 100}}, {{1, 2}, {2, 3}});
    EXPECT_FALSE(StrokeCounter(path).canFail(1000));
    EXPECT_TRUE(StrokeCounter(bowTie()).canFail(1000));
    EXPECT_TRUE(StrokeCounter(figureEight()).canFail(1000));
    // A house: its odd corners give the start away, but a stroke can still strand a wall.
    const Level house = graph(around(5), {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}, {2, 4}, {4, 5}, {5, 1}});
    EXPECT_TRUE(StrokeCounter(house).canFail(1000));
}

TEST(LevelgenStrokeCounter, StrokeFromAValidStartTravelsEveryLinkOnce) {
    Level level = bowTie();
    level.answer = StrokeCounter(level).strokeFrom(1);
    EXPECT_EQ(level.answer.front(), 1);
    EXPECT_EQ(level.answer.size(), 7U);
    for (const Problem& problem : LevelRules::check(level)) {
        ADD_FAILURE() << problem.rule << ": " << problem.detail;
    }
}

}  // namespace
}  // namespace levelgen

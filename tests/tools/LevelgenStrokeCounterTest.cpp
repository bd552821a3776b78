#include "Level.h"
#include "LevelRules.h"
#include "StrokeCounter.h"

#include <gtest/gtest.h>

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

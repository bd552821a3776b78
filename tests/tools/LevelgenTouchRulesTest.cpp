#include "CaseName.h"
#include "TouchRules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace levelgen {
namespace {

struct Drawing {
    const char* what;
    std::vector<Point> points;
    std::vector<std::pair<int, int>> links;
    std::vector<std::pair<int, int>> slips;  // link and node passed
};

class LevelgenTouchRules : public testing::TestWithParam<Drawing> {};

TEST_P(LevelgenTouchRules, FindsTheLinksAStrayingFingerLeavesForAJoinedNode) {
    const Drawing& drawing = GetParam();
    std::vector<std::pair<int, int>> found;
    for (const TouchRules::Slip& slip : TouchRules::slips(drawing.points, drawing.links)) {
        found.emplace_back(slip.link, slip.node);
    }
    EXPECT_EQ(found, drawing.slips);
}

const Drawing kDrawings[] = {
    // A lattice corner of 80 whose diagonal is drawn: the diagonal passes the corner 57 units
    // off, 25 outside its touch area, less than the 28 a finger strays.
    {"a cut corner of 80", {{0, 0}, {80, 0}, {80, 80}}, {{0, 1}, {1, 2}, {0, 2}}, {{2, 1}}},
    {"a cut corner of 100", {{0, 0}, {100, 0}, {100, 100}}, {{0, 1}, {1, 2}, {0, 2}}, {}},
    // The same corner node, joined to neither end of the diagonal, is no slip: straying into
    // it travels nothing.
    {"a corner joined to no end", {{0, 0}, {80, 0}, {80, 80}, {200, 0}}, {{1, 3}, {0, 2}}, {}},
    // Two links at a narrow angle: each passes the other's far end.
    {"a narrow fork",
     {{0, 0}, {300, 0}, {200, 50}},
     {{0, 1}, {0, 2}},
     {{0, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Drawings, LevelgenTouchRules, testing::ValuesIn(kDrawings), caseName<Drawing>);

TEST(LevelgenTouchRules, BoardsOfManyNodesKeepThemFurtherApart) {
    EXPECT_EQ(TouchRules::nodeDistance(25), 80);
    EXPECT_EQ(TouchRules::nodeDistance(26), 90);
    // 90 level units are 64 CSS px on a 390-px-wide phone.
    EXPECT_NEAR(90 * TouchRules::kCssPixelsPerUnit, 64, 0.5);
}

}  // namespace
}  // namespace levelgen

#include "LevelLooks.h"
#include "LevelSetRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace levelgen {
namespace {

// A square on the board with the links given by node number: 1 top left, 2 top right,
// 3 bottom right, 4 bottom left, 5 in the middle.
Level square(const std::vector<Link>& links) {
    Level level;
    level.nodes = {{40, 440}, {440, 440}, {440, 40}, {40, 40}, {240, 240}};
    level.links = links;
    return level;
}

LevelSetRules::Entry entryOf(const Level& level) { return {&level, LevelLooks::of(level), true}; }

bool hasLookalike(const std::vector<Problem>& problems) {
    for (const Problem& problem : problems) {
        if (problem.rule == "lookalike") {
            return true;
        }
    }
    return false;
}

// The generator remakes a page's easiest levels after the whole page is made, so a remade
// level can come before a level it is judged against. The later level's lines are the ones
// that must not repeat: a plain outline all of whose lines a remade level before it draws is
// a lookalike, though the remade level itself shares only two thirds of its lines with it.
TEST(LevelgenSetRules, ALevelMadeAgainIsJudgedAsTheOneBeforeALaterLevel) {
    const Level outline = square({{1, 2}, {2, 3}, {3, 4}, {1, 4}});
    const Level crossed = square({{1, 2}, {2, 3}, {3, 4}, {1, 4}, {1, 5}, {3, 5}});
    LevelSetRules rules;
    rules.remember(24, entryOf(outline));

    const std::vector<Problem> before = rules.check(22, entryOf(crossed));
    ASSERT_TRUE(hasLookalike(before));
    EXPECT_NE(before.front().detail.find("of level 25's lines are those of this level"), std::string::npos)
        << before.front().detail;
    // Made after the outline, the same drawing shares too little of its own lines to repeat it.
    EXPECT_FALSE(hasLookalike(rules.check(26, entryOf(crossed))));
}

}  // namespace
}  // namespace levelgen

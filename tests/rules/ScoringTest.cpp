#include "rules/Scoring.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

// The thresholds by link count, at each edge: seconds used = 120 - clock.
TEST(ScoringTest, StarsAtTheEdgesOfEachBand) {
    struct Band {
        int links;
        int three, two, one;  // the most seconds used for 3, 2 and 1 stars
    };
    const std::vector<Band> bands = {
        {1, 2, 7, 22}, {10, 6, 11, 26}, {11, 6, 11, 26}, {12, 7, 12, 27},
        {13, 7, 12, 27}, {20, 10, 15, 30}, {21, 10, 15, 30}, {36, 16, 21, 36}, {37, 16, 21, 36},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.links);
        EXPECT_EQ(Scoring::starsFor(b.links, 120), 3);
        EXPECT_EQ(Scoring::starsFor(b.links, 120 - b.three), 3);
        EXPECT_EQ(Scoring::starsFor(b.links, 120 - b.three - 1), 2);
        EXPECT_EQ(Scoring::starsFor(b.links, 120 - b.two), 2);
        EXPECT_EQ(Scoring::starsFor(b.links, 120 - b.two - 1), 1);
        EXPECT_EQ(Scoring::starsFor(b.links, 120 - b.one), 1);
        EXPECT_EQ(Scoring::starsFor(b.links, 120 - b.one - 1), 0);
        EXPECT_EQ(Scoring::starsFor(b.links, 0), 0);
    }
}

TEST(ScoringTest, OnlyAHigherScoreImproves) {
    EXPECT_TRUE(Scoring::improves(0, 1));
    EXPECT_TRUE(Scoring::improves(100, 115));
    EXPECT_FALSE(Scoring::improves(115, 115));
    EXPECT_FALSE(Scoring::improves(115, 100));
    EXPECT_FALSE(Scoring::improves(0, 0));  // a win at 0 stores nothing
}

}  // namespace
}  // namespace rules

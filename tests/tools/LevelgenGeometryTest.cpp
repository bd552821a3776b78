/*
 * Checks the plane geometry on points whose results can be worked out by hand: the distance from a
 * point to a segment, the angle at a corner, and whether two segments cross or overlap. The tests
 * share no state and pass their points straight to the functions, so their order does not matter.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace levelgen {
namespace {

TEST(LevelgenGeometry, DistanceToSegmentMeasuresToTheNearestPoint) {
    const Point a{0, 0};
    const Point b{100, 0};
    EXPECT_DOUBLE_EQ(distanceToSegment({50, 30}, a, b), 30);   // beside the middle
    EXPECT_DOUBLE_EQ(distanceToSegment({130, 40}, a, b), 50);  // past an end: to that end
    EXPECT_DOUBLE_EQ(distanceToSegment({10, 0}, a, b), 0);     // on it
    EXPECT_DOUBLE_EQ(distanceToSegment({3, 4}, a, a), 5);      // a segment of no length
}

TEST(LevelgenGeometry, AngleAtIsBetweenZeroAndHalfATurn) {
    EXPECT_NEAR(angleAt({0, 0}, {1, 0}, {0, 1}), 90, 1e-9);
    // The second arm points just below the negative x axis, about 0.006 degrees short of half a
    // turn, which the tolerance of 0.01 lets pass as 180.
    EXPECT_NEAR(angleAt({0, 0}, {1, 0}, {-1, -0.0001}), 180, 0.01);
    EXPECT_NEAR(angleAt({0, 0}, {1, 1}, {1, -1}), 90, 1e-9);
    // The arms point at 135 and -135 degrees. Their plain difference is 270, which has to come
    // back as 90.
    EXPECT_NEAR(angleAt({0, 0}, {-1, 1}, {-1, -1}), 90, 1e-9);  // across the negative x axis
}

TEST(LevelgenGeometry, CrossingsAndOverlapsAreToldApart) {
    struct SegmentPair {
        const char* what;
        Point a, b, c, d;
        bool cross;
        bool overlap;
    };
    const std::vector<SegmentPair> pairs{
        {"an X", {0, 0}, {100, 100}, {0, 100}, {100, 0}, true, false},
        {"a shared end", {0, 0}, {100, 0}, {0, 0}, {0, 100}, false, false},
        {"a T whose stem ends on the bar", {0, 0}, {100, 0}, {50, 0}, {50, 80}, false, false},
        {"apart", {0, 0}, {100, 0}, {0, 50}, {100, 60}, false, false},
        {"end to end on one line", {0, 0}, {100, 0}, {100, 0}, {200, 0}, false, false},
        {"sharing a stretch", {0, 0}, {100, 0}, {60, 0}, {200, 0}, false, true},
        {"one inside the other", {0, 0}, {100, 0}, {20, 0}, {40, 0}, false, true},
        {"parallel and close", {0, 0}, {100, 0}, {0, 2}, {100, 2}, false, false},
    };
    for (const SegmentPair& pair : pairs) {
        SCOPED_TRACE(pair.what);
        // Both functions must give the same answer whichever segment comes first, so each pair is
        // asked both ways.
        EXPECT_EQ(segmentsCross(pair.a, pair.b, pair.c, pair.d), pair.cross);
        EXPECT_EQ(segmentsCross(pair.c, pair.d, pair.a, pair.b), pair.cross);
        EXPECT_EQ(segmentsOverlap(pair.a, pair.b, pair.c, pair.d), pair.overlap);
        EXPECT_EQ(segmentsOverlap(pair.c, pair.d, pair.a, pair.b), pair.overlap);
    }
}

}  // namespace
}  // namespace levelgen

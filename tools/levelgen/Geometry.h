#pragma once

#include <optional>
#include <vector>

namespace levelgen {

// A position in level units (the game multiplies by 0.015 to get board units).
struct Point {
    double x = 0;
    double y = 0;
};

// The smallest upright rectangle around some points.
struct Box {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;

    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

// The box of the points; all zero when there are none.
Box boxAround(const std::vector<Point>& points);

double distance(Point a, Point b);

// Shortest distance from p to the segment from a to b.
double distanceToSegment(Point p, Point a, Point b);

// Angle in degrees, 0 to 180, between the directions from `at` to `a` and from `at` to `b`.
double angleAt(Point at, Point a, Point b);

// True when the segments ab and cd cross at a point inside both; touching at an end
// or running along each other is not a crossing.
bool segmentsCross(Point a, Point b, Point c, Point d);

// Where the segments ab and cd cross inside both, if they do (exactly, without tolerance).
std::optional<Point> crossingPoint(Point a, Point b, Point c, Point d);

// True when the segments lie on one line and share a stretch longer than a rounding error.
bool segmentsOverlap(Point a, Point b, Point c, Point d);

}  // namespace levelgen

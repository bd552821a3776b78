/*
 * Plane geometry on points and segments in level units, as free functions that keep no state. The
 * tests for crossing and overlap measure signed distances from a line and ignore up to half a
 * unit, while crossingPoint solves the equations almost exactly, so the two can answer differently
 * about a near touch.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace levelgen {

namespace {

// Coordinates in level files are whole numbers or close to them, so half a unit
// separates "on the line" from "off the line".
constexpr double kTolerance = 0.5;

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Signed distance of p from the line through a and b, in level units.
double sideOf(Point a, Point b, Point p) {
    const double length = distance(a, b);
    // Two equal ends give no line to divide by. The plain distance used instead is never negative,
    // so such a segment never has points on both sides.
    return length == 0 ? distance(a, p) : cross(a, b, p) / length;
}

}  // namespace

Box boxAround(const std::vector<Point>& points) {
    if (points.empty()) {
        return {};
    }
    // Starting from the first point, not from zero, keeps the origin out of the box: (5,5) and
    // (9,7) give 5 to 9 by 5 to 7.
    Box box{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

double distance(Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0) {
        return distance(p, a);
    }
    // t is how far along ab the foot of the perpendicular lies; the clamp picks an end when the
    // foot falls outside. From (0,0) to (10,0), the point (13,4) has t = 1.3, cut to 1, and a
    // distance of 5.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return distance(p, Point{a.x + t * dx, a.y + t * dy});
}

double angleAt(Point at, Point a, Point b) {
    const double first = std::atan2(a.y - at.y, a.x - at.x);
    const double second = std::atan2(b.y - at.y, b.x - at.x);
    double degrees = std::abs(first - second) * 180.0 / std::numbers::pi;
    // Directions at 170 and -170 degrees differ by 340, but the angle between them is 20.
    if (degrees > 180.0) {
        degrees = 360.0 - degrees;
    }
    return degrees;
}

bool segmentsCross(Point a, Point b, Point c, Point d) {
    // Segments whose boxes do not overlap cannot cross, which settles most pairs cheaply.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)) {
        return false;
    }
    const double c1 = sideOf(a, b, c);
    const double c2 = sideOf(a, b, d);
    const double c3 = sideOf(c, d, a);
    const double c4 = sideOf(c, d, b);
    // An end resting on the other line has a distance near 0, passes neither test and so rules the
    // crossing out.
    const bool abSplitsCd = (c1 > kTolerance && c2 < -kTolerance) || (c1 < -kTolerance && c2 > kTolerance);
    const bool cdSplitsAb = (c3 > kTolerance && c4 < -kTolerance) || (c3 < -kTolerance && c4 > kTolerance);
    return abSplitsCd && cdSplitsAb;
}

std::optional<Point> crossingPoint(Point a, Point b, Point c, Point d) {
    constexpr double kInside = 1e-9;
    const double denominator = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (std::abs(denominator) < kInside) {
        return std::nullopt;  // parallel
    }
    // t and u are the crossing's places along ab and cd as fractions. For (0,0)-(10,10) and
    // (0,10)-(10,0) both are 0.5, which gives (5,5).
    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / denominator;
    const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / denominator;
    if (t <= kInside || t >= 1 - kInside || u <= kInside || u >= 1 - kInside) {
        return std::nullopt;
    }
    return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

bool segmentsOverlap(Point a, Point b, Point c, Point d) {
    if (std::abs(sideOf(a, b, c)) > kTolerance || std::abs(sideOf(a, b, d)) > kTolerance) {
        return false;
    }
    const double length = distance(a, b);
    if (length == 0) {
        return false;
    }
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    const double tc = (c.x - a.x) * ux + (c.y - a.y) * uy;
    const double td = (d.x - a.x) * ux + (d.y - a.y) * uy;
    // On an ab of length 10, places 8 and 20 share 10 - 8 = 2; segments that only meet end to end
    // share 0, and separate ones a negative length.
    const double shared = std::min(length, std::max(tc, td)) - std::max(0.0, std::min(tc, td));
    return shared > kTolerance;
}

}  // namespace levelgen

#include "LevelLooks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace levelgen {

namespace {

// The share of the convex hull's outline that links run along: a drawn outline makes a
// figure, a ragged edge makes a scrap of lattice.
double framedShare(const Level& level) {
    // Works on a copy, because links refer to nodes by their place in the list; sorting by x, then
    // y, lets one sweep forward and one back build the two halves of the hull.
    std::vector<Point> points = level.nodes;
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    auto turn = [](Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Point> hull(2 * points.size());
    std::size_t size = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t floor = size;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Point p = points[pass == 0 ? k : points.size() - 1 - k];
            // A turn of zero or less drops the middle point, so nodes along a straight side leave
            // one long edge; floor + 2 keeps the second sweep from removing points of the first
            // half.
            while (size >= floor + 2 && turn(hull[size - 2], hull[size - 1], p) <= 0) {
                --size;
            }
            hull[size++] = p;
        }
        --size;  // the last point of each half starts the other
    }
    hull.resize(size);
    double perimeter = 0;
    double drawn = 0;
    for (std::size_t k = 0; k < hull.size(); ++k) {
        const Point a = hull[k];
        const Point b = hull[(k + 1) % hull.size()];
        perimeter += distance(a, b);
        for (const Link& link : level.links) {
            const Point p = level.node(link.a);
            const Point q = level.node(link.b);
            // Both ends must lie within 1 of the same side, so a side made of several short links
            // counts in full. A 100 x 100 square with three sides drawn gives 300 / 400 = 0.75.
            if (distanceToSegment(p, a, b) < 1 && distanceToSegment(q, a, b) < 1) {
                drawn += distance(p, q);
            }
        }
    }
    return perimeter > 0 ? drawn / perimeter : 0;
}

constexpr double kLatticeFill = 0.7;

bool near(double value, double target, double tolerance) { return std::abs(value - target) <= tolerance; }

// Whether the direction of a link, in degrees, is a multiple of `step`.
bool alongLattice(Point a, Point b, double step) {
    const double degrees = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi;
    const double off = std::fmod(std::abs(degrees) + step / 2, step) - step / 2;
    return std::abs(off) < 2.0;
}

// Which lattice, if any, the links step on: every link one step long (or one diagonal step
// of a square), and every node on the lattice's points.
void findLattice(const Level& level, LevelLooks& looks) {
    double step = 0;
    for (const Link& link : level.links) {
        const double length = distance(level.node(link.a), level.node(link.b));
        step = step == 0 ? length : std::min(step, length);
    }
    if (step <= 0 || level.links.empty()) {
        return;
    }
    const double tolerance = 0.03 * step;
    bool square = true;
    bool triangle = true;
    for (const Link& link : level.links) {
        const Point a = level.node(link.a);
        const Point b = level.node(link.b);
        const double length = distance(a, b);
        const bool unit = near(length, step, tolerance);
        const bool axis = std::abs(a.x - b.x) < tolerance || std::abs(a.y - b.y) < tolerance;
        square = square && ((unit && axis) || (near(length, step * std::sqrt(2.0), tolerance) && !axis &&
                                               alongLattice(a, b, 45)));
        triangle = triangle && unit && alongLattice(a, b, 60);
    }
    const Box box = boxAround(level.nodes);
    if (square) {
        for (const Point& p : level.nodes) {
            const double x = (p.x - box.minX) / step;
            const double y = (p.y - box.minY) / step;
            square = square && near(x, std::round(x), 0.03) && near(y, std::round(y), 0.03);
        }
    }
    // A figure drawn on a grid (a letter, a house) leaves most of the grid's points empty; a
    // piece cut from a lattice fills its box.
    const double columns = std::round(box.width() / step) + 1;
    const double rows = square ? std::round(box.height() / step) + 1
                               : std::round(box.height() / (step * std::sqrt(3.0) / 2)) + 1;
    const double fill = static_cast<double>(level.nodes.size()) / (columns * rows);
    if ((square || triangle) && fill >= kLatticeFill) {
        looks.lattice = square ? "square" : "triangle";
        looks.latticeSpan = static_cast<int>(std::lround(std::max(box.width(), box.height()) / step)) + 1;
    }
}

}  // namespace

LevelLooks LevelLooks::of(const Level& level) {
    LevelLooks looks;
    std::vector<std::vector<int>> around(level.nodes.size());
    for (const Link& link : level.links) {
        around[static_cast<std::size_t>(link.a - 1)].push_back(link.b);
        around[static_cast<std::size_t>(link.b - 1)].push_back(link.a);
    }
    for (std::size_t k = 0; k < around.size(); ++k) {
        const std::vector<int>& ends = around[k];
        const Point at = level.nodes[k];
        looks.looseEnds += ends.size() == 1 ? 1 : 0;
        looks.forks += ends.size() >= 3 ? 1 : 0;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            for (std::size_t j = i + 1; j < ends.size(); ++j) {
                const double angle = angleAt(at, level.node(ends[i]), level.node(ends[j]));
                looks.minAngle = std::min(looks.minAngle, angle);
                looks.straightNodes += ends.size() == 2 && angle > 179 ? 1 : 0;
            }
        }
    }
    for (std::size_t i = 0; i < level.links.size(); ++i) {
        for (std::size_t j = i + 1; j < level.links.size(); ++j) {
            const Point a = level.node(level.links[i].a);
            const Point b = level.node(level.links[i].b);
            const Point c = level.node(level.links[j].a);
            const Point d = level.node(level.links[j].b);
            if (segmentsCross(a, b, c, d)) {
                ++looks.crossings;
                // Measured at c, against the first link moved over to start there.
                const double angle = angleAt(c, {c.x + b.x - a.x, c.y + b.y - a.y}, d);
                looks.minCrossingAngle = std::min(looks.minCrossingAngle, std::min(angle, 180 - angle));
            }
        }
    }
    const Box box = boxAround(level.nodes);
    const double longer = std::max(box.width(), box.height());
    looks.aspect = longer > 0 ? std::min(box.width(), box.height()) / longer : 0;
    looks.framed = framedShare(level);
    findLattice(level, looks);
    return looks;
}

}  // namespace levelgen

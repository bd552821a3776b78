/*
 * Measures how a level's drawing looks: its angles, crossings, loose ends and forks, proportions
 * and how much of its outline is drawn. LevelLooks::of fills one result in passes over the nodes
 * with their neighbours, the pairs of links and the box, and framedShare adds the hull measure.
 * Link ends are node numbers from 1 while the arrays count from 0, so the ends must lie within the
 * node list.
 */
#include "LevelLooks.h"

#include <algorithm>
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
                // With exactly two links there is one pair, so a node counts at most once; a
                // straight pass through a fork is left out.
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
                // Crossing lines make two angles that add up to 180, and the smaller one is kept:
                // 120 becomes 60.
                looks.minCrossingAngle = std::min(looks.minCrossingAngle, std::min(angle, 180 - angle));
            }
        }
    }
    const Box box = boxAround(level.nodes);
    const double longer = std::max(box.width(), box.height());
    looks.aspect = longer > 0 ? std::min(box.width(), box.height()) / longer : 0;
    looks.framed = framedShare(level);
    return looks;
}

}  // namespace levelgen

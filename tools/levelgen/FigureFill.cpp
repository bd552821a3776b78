#include "FigureFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

namespace levelgen {

namespace {

// Whether a ray from p in every direction tried meets a line of the drawing: then p is
// inside the figure rather than in the open around it or in a notch of its outline.
bool enclosed(Point p, const Blueprint& figure, const std::vector<Point>& points, int rays, double reach) {
    for (int r = 0; r < rays; ++r) {
        const double angle = 2 * std::numbers::pi * (r + 0.5) / rays;
        const Point far{p.x + reach * std::cos(angle), p.y + reach * std::sin(angle)};
        const bool blocked = std::any_of(figure.links().begin(), figure.links().end(), [&](const auto& link) {
            return segmentsCross(p, far, points[static_cast<std::size_t>(link.first)],
                                 points[static_cast<std::size_t>(link.second)]);
        });
        if (!blocked) {
            return false;
        }
    }
    return true;
}

}  // namespace

Blueprint FigureFill::of(const Blueprint& figure) {
    Blueprint filled = figure;
    // The tests run at the board's scale, where their tolerances are meant.
    const Box box = boxAround(figure.points());
    const double scale = kBoardSide / std::max(box.width(), box.height());
    std::vector<Point> points;
    for (const Point p : figure.points()) {
        points.push_back({p.x * scale, p.y * scale});
    }
    double shortest = 1e9;
    for (const auto& [a, b] : figure.links()) {
        shortest = std::min(shortest, distance(points[static_cast<std::size_t>(a)], points[static_cast<std::size_t>(b)]));
    }
    const double reach = 4 * kBoardSide;
    // New points inside the figure, on a lattice of its shortest line, clear of its points
    // and lines: the inside lines can then run across the figure rather than only along it.
    const double step = shortest;
    const Point low{box.minX * scale, box.minY * scale};
    for (double y = low.y + step; y < box.maxY * scale - step / 2; y += step) {
        for (double x = low.x + step; x < box.maxX * scale - step / 2; x += step) {
            const Point p{x, y};
            const bool roomy = std::all_of(points.begin(), points.end(),
                                           [&](Point q) { return distance(p, q) >= kRoom * shortest; }) &&
                               std::all_of(figure.links().begin(), figure.links().end(), [&](const auto& link) {
                                   return distanceToSegment(p, points[static_cast<std::size_t>(link.first)],
                                                            points[static_cast<std::size_t>(link.second)]) >=
                                          kClearance * shortest;
                               });
            if (roomy && enclosed(p, figure, points, kRays, reach)) {
                points.push_back(p);
                filled.addPoint({x / scale, y / scale});
            }
        }
    }
    const std::size_t count = points.size();
    std::vector<std::vector<char>> joined(count, std::vector<char>(count, 0));
    for (const auto& [a, b] : figure.links()) {
        joined[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 1;
        joined[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = 1;
    }
    std::vector<std::tuple<double, int, int>> chords;
    for (std::size_t a = 0; a < count; ++a) {
        for (std::size_t b = a + 1; b < count; ++b) {
            const double length = distance(points[a], points[b]);
            if (!joined[a][b] && length <= kLongestChord * shortest) {
                chords.emplace_back(length, static_cast<int>(a), static_cast<int>(b));
            }
        }
    }
    // Ties broken by the points' order, so the fill is the same on every machine.
    std::sort(chords.begin(), chords.end());
    for (const auto& [length, a, b] : chords) {
        const Point pa = points[static_cast<std::size_t>(a)];
        const Point pb = points[static_cast<std::size_t>(b)];
        bool clear = true;
        for (std::size_t p = 0; p < count && clear; ++p) {
            clear = static_cast<int>(p) == a || static_cast<int>(p) == b ||
                    distanceToSegment(points[p], pa, pb) >= kClearance * shortest;
        }
        for (const auto& [c, d] : filled.links()) {
            if (!clear) {
                break;
            }
            const Point pc = points[static_cast<std::size_t>(c)];
            const Point pd = points[static_cast<std::size_t>(d)];
            clear = !segmentsCross(pa, pb, pc, pd) && !segmentsOverlap(pa, pb, pc, pd);
        }
        if (clear && enclosed({(pa.x + pb.x) / 2, (pa.y + pb.y) / 2}, figure, points, kRays, reach)) {
            filled.addLink(a, b);
        }
    }
    return filled;
}

}  // namespace levelgen

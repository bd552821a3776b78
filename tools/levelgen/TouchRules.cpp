/*
 * Finds the links of a board on which a straying finger could slip into the wrong link. slips()
 * first lists each node's neighbours, then measures with spare() how far each link keeps from the
 * neighbours of its two ends. Nodes joined to neither end are not measured. Points and limits must
 * share one scale, level units.
 */
#include "TouchRules.h"

namespace levelgen {

// The limit itself still counts as uncrowded: 25 nodes keep 80 units apart, 26 keep 90.
double TouchRules::nodeDistance(std::size_t nodeCount) {
    return nodeCount > kCrowdedNodes ? kCrowdedNodeDistance : kNodeDistance;
}

double TouchRules::spare(Point passed, Point a, Point b) { return distanceToSegment(passed, a, b) - kNodeReach; }

std::vector<TouchRules::Slip> TouchRules::slips(const std::vector<Point>& points,
                                                const std::vector<std::pair<int, int>>& links) {
    std::vector<std::vector<int>> joined(points.size());
    for (const auto& [a, b] : links) {
        if (a != b) {
            joined[static_cast<std::size_t>(a)].push_back(b);
            joined[static_cast<std::size_t>(b)].push_back(a);
        }
    }
    std::vector<Slip> found;
    for (std::size_t k = 0; k < links.size(); ++k) {
        const auto [a, b] = links[k];
        if (a == b) {
            continue;
        }
        // A node joined to both ends is met once.
        std::vector<int> passed = joined[static_cast<std::size_t>(a)];
        passed.insert(passed.end(), joined[static_cast<std::size_t>(b)].begin(),
                      joined[static_cast<std::size_t>(b)].end());
        std::vector<char> seen(points.size(), 0);
        for (const int node : passed) {
            // The ends are neighbours of each other and lie on the line, so without this skip they
            // would be reported for each link.
            if (node == a || node == b || seen[static_cast<std::size_t>(node)]) {
                continue;
            }
            seen[static_cast<std::size_t>(node)] = 1;
            const double room = spare(points[static_cast<std::size_t>(node)], points[static_cast<std::size_t>(a)],
                                      points[static_cast<std::size_t>(b)]);
            // A node 58 units off the line has 26 to spare, under about 28.1, and is reported; one
            // 61 units off has 29 and is not.
            if (room < kStray) {
                found.push_back({static_cast<int>(k), node, room});
            }
        }
    }
    return found;
}

}  // namespace levelgen

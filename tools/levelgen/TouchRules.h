#pragma once

#include "Geometry.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace levelgen {

// How a fingertip on the smallest phone we support meets a board. A 390-px-wide phone shows
// the game's 480-px-wide screen at 390/480, and the board's 480 level units take 420 of its
// pixels. A finger finds a node within the game's node reach (32 units), and a finger drawing
// a straight line strays about 20 CSS px to either side: a line that passes a node joined to
// one of its ends closer than that travels the wrong link when the finger strays into it.
class TouchRules {
public:
    static constexpr double kCssPixelsPerUnit = (420.0 / 480.0) * (390.0 / 480.0);
    static constexpr double kNodeReach = 32;  // level units, as the game scene's node collider
    static constexpr double kStrayPixels = 20;
    static constexpr double kStray = kStrayPixels / kCssPixelsPerUnit;  // about 28 level units
    // Boards of many nodes are the ones played with care for long: they keep their nodes
    // 64 CSS px apart, not the 57 that smaller boards may come down to.
    static constexpr std::size_t kCrowdedNodes = 25;
    static constexpr double kNodeDistance = 80;
    static constexpr double kCrowdedNodeDistance = 90;

    struct Slip {
        int link = 0;  // index into the links given
        int node = 0;  // index of the node passed
        double spare = 0;  // level units between the line and the node's touch area
    };

    // The least distance nodes keep on a board of this many nodes.
    static double nodeDistance(std::size_t nodeCount);
    // How far the line from a to b keeps outside the touch area of the node at `passed`, in
    // level units; negative when it runs through it.
    static double spare(Point passed, Point a, Point b);
    // Every link (pairs of point indices) that passes a point joined to one of its ends with
    // less than kStray to spare, in points already scaled to level units. Shared by the level
    // checker and by whatever draws levels, so both judge a drawing alike.
    static std::vector<Slip> slips(const std::vector<Point>& points, const std::vector<std::pair<int, int>>& links);
};

}  // namespace levelgen

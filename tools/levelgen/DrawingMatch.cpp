/*
 * Turns a level's links into lines on a small integer grid, then measures how much of one such
 * drawing reappears in another under turns and mirrors. Drawing centres and scales the nodes,
 * drops repeated lines, and keeps each line's key and squared length. sharedLines first bounds the
 * answer from the sorted lengths, and only if that bound reaches `least` does it try the eight
 * maps against the earlier drawing's keys.
 */
#include "DrawingMatch.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

// Packs a spot into 32 bits, sixteen for each coordinate. The offset makes negative coordinates
// non-negative before the shift, so spots on the grid get distinct keys: (0, 0) gives 0x80008000.
std::uint64_t spotKey(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x + 0x8000)) << 16) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(y + 0x8000));
}

// One line whatever its direction.
std::uint64_t lineKey(int ax, int ay, int bx, int by) {
    const std::uint64_t a = spotKey(ax, ay);
    const std::uint64_t b = spotKey(bx, by);
    return std::min(a, b) << 32 | std::max(a, b);
}


}  // namespace

DrawingMatch::Spot DrawingMatch::placed(int map, Spot spot) {
    // The eight maps of the square onto itself: four turns, each also mirrored.
    const int x = map >= 4 ? -spot.x : spot.x;
    // Map 1 takes (3, 1) to (-1, 3); map 5 negates x first and takes it to (-1, -3).
    switch (map % 4) {
    case 0:
        return {x, spot.y};
    case 1:
        return {-spot.y, x};
    case 2:
        return {-x, -spot.y};
    default:
        return {spot.y, -x};
    }
}

DrawingMatch::Drawing::Drawing(const Level& level) {
    const Box box = boxAround(level.nodes);
    const double longer = std::max(box.width(), box.height());
    const double midX = (box.minX + box.maxX) / 2;
    const double midY = (box.minY + box.maxY) / 2;
    // A box 10 wide and 4 high gets scale 8, so x runs from -40 to 40 and y from -16 to 16. A box
    // of no size gets 0, which avoids the division and puts every node at the middle.
    const double scale = longer > 0 ? kHalfSide * 2 / longer : 0;
    auto spot = [&](int number) {
        const Point p = level.node(number);
        return Spot{static_cast<int>(std::lround((p.x - midX) * scale)),
                    static_cast<int>(std::lround((p.y - midY) * scale))};
    };
    for (const Link& link : level.links) {
        if (link.a < 1 || link.b < 1 || link.a > static_cast<int>(level.nodes.size()) ||
            link.b > static_cast<int>(level.nodes.size())) {
            continue;
        }
        const Spot a = spot(link.a);
        const Spot b = spot(link.b);
        if (keys_.insert(lineKey(a.x, a.y, b.x, b.y)).second) {
            lines_.push_back({a, b});
            const std::int64_t dx = a.x - b.x;
            const std::int64_t dy = a.y - b.y;
            lengths_.push_back(dx * dx + dy * dy);
        }
    }
    std::sort(lengths_.begin(), lengths_.end());
}

double DrawingMatch::sharedLines(const Drawing& later, const Drawing& earlier, double least) {
    if (later.lines_.empty()) {
        return 0;
    }
    // Lines of lengths the other drawing lacks cannot be shared, however it is turned.
    std::size_t alike = 0;
    // Both lists are sorted, so one pass pairs equal lengths and uses each once: 4, 4, 9 against
    // 4, 9, 9 pairs two, a bound of 2/3.
    for (std::size_t i = 0, j = 0; i < later.lengths_.size() && j < earlier.lengths_.size();) {
        if (later.lengths_[i] == earlier.lengths_[j]) {
            ++alike;
            ++i;
            ++j;
        } else if (later.lengths_[i] < earlier.lengths_[j]) {
            ++i;
        } else {
            ++j;
        }
    }
    const std::size_t count = later.lines_.size();
    const double most = static_cast<double>(alike) / static_cast<double>(count);
    if (most < least) {
        return most;
    }
    // A map stops once the lines it has missed leave it short of `least`, or of the best map so
    // far: most maps of unlike drawings miss early.
    const std::size_t needed = static_cast<std::size_t>(std::ceil(least * static_cast<double>(count) - 1e-9));
    std::size_t best = 0;
    for (int map = 0; map < 8; ++map) {
        // With 10 lines and `least` 0.8 the bar is 8, so a third miss leaves 7 possible and ends
        // the map. Once a map shares 8, the next must be able to reach 9.
        const std::size_t bar = std::max(needed, best + 1);
        std::size_t shared = 0;
        std::size_t missed = 0;
        for (const auto& [a, b] : later.lines_) {
            const Spot p = placed(map, a);
            const Spot q = placed(map, b);
            if (earlier.keys_.count(lineKey(p.x, p.y, q.x, q.y)) > 0) {
                ++shared;
            } else if (count - ++missed < bar) {
                break;
            }
        }
        // A map cut short has shared fewer than its bar, so its partial count cannot pass for a
        // share of `least` or more.
        best = std::max(best, shared);
    }
    return static_cast<double>(best) / static_cast<double>(count);
}

}  // namespace levelgen

#pragma once

#include "Level.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace levelgen {

// Whether two levels look alike to a player who has drawn both: not the same graph (that is
// GraphForm's question) but the same lines on the board, whatever the size, and turned or
// mirrored by any of the eight ways a square maps onto itself.
class DrawingMatch {
public:
    struct Spot {
        int x = 0;
        int y = 0;
    };

    // A level's lines on a grid of fixed size about the middle of its box, longer side first.
    class Drawing {
    public:
        explicit Drawing(const Level& level);
        std::size_t lines() const { return lines_.size(); }

    private:
        friend class DrawingMatch;
        std::vector<std::pair<Spot, Spot>> lines_;
        std::unordered_set<std::uint64_t> keys_;
        // The squared lengths of the lines, in increasing order: no turn or mirror changes
        // them, so they bound how many lines two drawings can share before any is placed.
        std::vector<std::int64_t> lengths_;
    };

    // Grid steps from the middle to the end of the longer side: ends closer than half a step
    // in 80 across count as one place.
    static constexpr int kHalfSide = 40;

    // The share of later's lines that earlier draws too, under the best of the eight turns
    // and mirrors, where that is `least` or more; below it, some share below `least` (a bound
    // of the shared lines), since a caller that asks whether drawings are alike needs no more
    // and the set's rules ask it of every earlier level for every candidate.
    static double sharedLines(const Drawing& later, const Drawing& earlier, double least);

private:
    static Spot placed(int map, Spot spot);
};

}  // namespace levelgen

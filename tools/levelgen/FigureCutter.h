#pragma once

#include "Blueprint.h"
#include "Random.h"

#include <optional>
#include <vector>

namespace levelgen {

// Turns a drawn figure into one stroke's worth of its lines while keeping as much of the
// drawing as it can: the figure's points with an odd number of lines are paired up, and for
// each pair the shortest run of lines between them that the picture can spare is left out,
// until no point (or exactly two, for a stroke that starts at an odd node) stays odd.
class FigureCutter {
public:
    explicit FigureCutter(const Blueprint& figure);

    // The links kept (indices into the figure's links, in increasing order), or nothing when
    // the cut would leave the drawing in pieces or cost a line it must keep. openness: the
    // share of the figure's lines that may go beyond those the pairing costs, as whole loops.
    std::optional<std::vector<int>> cut(int oddPoints, double openness, Random& random) const;

    // For a figure whose first `own` lines are its picture and whose other lines fill its
    // inside: the picture plus lines inside it, with 0 or 2 odd points, found by drawing or
    // rubbing out runs of inside lines between odd points (runs over the picture's own
    // spare lines only where the inside offers none). richness: how many loops of inside
    // lines are flipped first, as a share of all the lines.
    std::optional<std::vector<int>> grow(int own, int oddPoints, double richness, Random& random) const;

    // Small loops (three or four lines) of the lines the picture can spare. Drawing or rubbing
    // out one keeps every point's parity, so a level stays one stroke while its joints and
    // detours move: the steps of a search for a harder level.
    const std::vector<std::vector<int>>& spareLoops() const { return spareLoops_; }
    // Flips the loop's lines in `drawn` (by link) and tells whether the lines drawn are still
    // one piece; flipping it again undoes it.
    bool flip(const std::vector<int>& loop, std::vector<char>& drawn) const;

private:
    static constexpr int kLoopTries = 40;

    // The lines drawn, when they are one piece.
    std::optional<std::vector<int>> onePiece(const std::vector<char>& drawn, const std::vector<int>& degree) const;

    const Blueprint& figure_;
    std::vector<char> kept_;  // by link: the picture cannot do without it
    std::vector<std::vector<std::pair<int, int>>> around_;  // by point: (other point, link)
    std::vector<std::vector<int>> spareLoops_;
};

}  // namespace levelgen

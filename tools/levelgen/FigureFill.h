#pragma once

#include "Blueprint.h"

namespace levelgen {

// A figure with its inside filled in: short lines between its own points across the faces
// of the drawing, shortest first, none crossing another or passing over a point. The
// figure's own lines come first, in their order; the lines inside are where the stroke
// meets its choices and late traps.
class FigureFill {
public:
    static Blueprint of(const Blueprint& figure);

private:
    // Lines inside longer than this many times the figure's shortest line are left out:
    // they would read as part of the picture rather than as its fill.
    static constexpr double kLongestChord = 3.2;
    // Room between a line inside and any point it passes, in shortest lines.
    static constexpr double kClearance = 0.35;
    static constexpr int kRays = 24;
    // Room between a new point inside and the figure's own points, in shortest lines.
    static constexpr double kRoom = 0.75;
    static constexpr double kBoardSide = 400;
};

}  // namespace levelgen

#pragma once

#include "LevelChecker.h"

namespace levelgen {

// What one level should be like: how many links, whether it starts at an odd node, how
// many crossings it may show, how large a lattice it may use and how often a player who
// moves at random should get through it.
struct LevelTarget {
    int links = 0;
    int oddNodes = 0;  // 0: a closed stroke from anywhere; 2: it starts at one of two nodes
    int minCrossings = 0;
    int maxCrossings = 0;
    int maxSpan = 0;
    double finishShare = 0;
    double branching = 0;  // the share of shapes drawn as trees of loops
    bool breather = false;
    bool teaching = false;  // the first page, where a plain loop or line is welcome
    // What a link off the target costs a candidate, against missing the share by a factor e
    // costing 5: a figure has the links its picture has, so the pictured pages weigh them less.
    double linkWeight = 0.6;
};

// The difficulty curve of the whole game, page by page of the level select.
class DifficultyCurve {
public:
    static constexpr int kPageSize = LevelChecker::kPageSize;
    static constexpr int kPages = LevelChecker::kLevelCount / kPageSize;
    // The last pages, drawn from the figure themes.
    static constexpr int kPicturedPages = 14;

    static LevelTarget at(int index);
};

}  // namespace levelgen

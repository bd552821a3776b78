#pragma once

#include "Level.h"

#include <string>

namespace levelgen {

// What a player sees at a glance in a level's drawing, beyond the rules: how it crosses,
// how many nodes are mere beads or loose ends, its proportions and whether it is framed.
struct LevelLooks {
    double minAngle = 180;  // degrees between links at a node
    int crossings = 0;
    double minCrossingAngle = 90;  // degrees
    int straightNodes = 0;         // two links going straight through: nothing to decide there
    int looseEnds = 0;             // nodes on one link only
    int forks = 0;                 // nodes on three links or more: where the player chooses
    double aspect = 1;             // short side over long side of the nodes' box
    double framed = 0;             // share of the outline around the nodes that links run along
    // "square" or "triangle" when every link is one step of one lattice and the nodes take
    // most of its points in their box, so the drawing reads as a piece cut from it rather
    // than as a figure drawn on it; empty otherwise.
    std::string lattice;
    int latticeSpan = 0;  // lattice points along the longer side of the box

    static LevelLooks of(const Level& level);
};

}  // namespace levelgen

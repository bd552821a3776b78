#pragma once

#include "Level.h"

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

    static LevelLooks of(const Level& level);
};

}  // namespace levelgen

#pragma once

#include "Level.h"

#include <string>

namespace levelgen {

// Whether two levels have the same abstract graph: isomorphic, whatever the positions and
// the numbering of their nodes, so a level turned, mirrored, moved or renumbered is the
// same graph as the original.
//
// The nodes are split by degree and the split refined until each class sees every class the
// same number of times. The classes come out in an order that depends on the graph alone, so
// their sizes and counts make a summary that isomorphic graphs share; most different graphs
// already differ there. Graphs with the same summary are matched exactly: both are refined
// together, and a node of one is paired in turn with each node of its class in the other
// until the pairs make an isomorphism or every pairing has failed.
class GraphForm {
public:
    static std::string summary(const Level& level);
    static bool same(const Level& first, const Level& second);
};

}  // namespace levelgen

#pragma once

#include "Geometry.h"

#include <string>
#include <vector>

namespace levelgen {

// Links name their ends by node number; node k of the node list has number k + 1.
struct Link {
    int a = 0;
    int b = 0;
};

struct Level {
    std::vector<Point> nodes;
    std::vector<Link> links;
    std::vector<int> answer;

    Point node(int number) const { return nodes[static_cast<std::size_t>(number - 1)]; }

    // Links per node, indexed by number - 1.
    std::vector<int> degrees() const;
    std::vector<int> oddNodes() const;

    // The level's line in the level file, without the line feed.
    std::string toLine() const;
};

}  // namespace levelgen

#include "CaseName.h"
#include "GraphForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace levelgen {
namespace {

// Positions play no part in the graph; they are spread out only to look like levels.
Level graph(int nodes, std::vector<Link> links) {
    Level level;
    for (int k = 0; k < nodes; ++k) {
        level.nodes.push_back({100.0 * k, 50.0 * (k % 3)});
    }
    level.links = std::move(links);
    return level;
}

// The same graph with node k renumbered as order[k - 1], the links listed the other way
// round and each drawn from its other end.
Level renumbered(const Level& level, const std::vector<int>& order) {
    Level result = level;
    result.links.clear();
    for (auto link = level.links.rbegin(); link != level.links.rend(); ++link) {
        result.links.push_back(
            {order[static_cast<std::size_t>(link->b - 1)], order[static_cast<std::size_t>(link->a - 1)]});
    }
    return result;
}

struct GraphPair {
    const char* what;
    Level first;
    Level second;
    bool same;
};

class LevelgenGraphForm : public testing::TestWithParam<GraphPair> {};

TEST_P(LevelgenGraphForm, TellsTheSameGraphFromADifferentOne) {
    const GraphPair& pair = GetParam();
    EXPECT_EQ(GraphForm::same(pair.first, pair.second), pair.same);
    EXPECT_EQ(GraphForm::same(pair.second, pair.first), pair.same);
    if (pair.same) {
        EXPECT_EQ(GraphForm::summary(pair.first), GraphForm::summary(pair.second));
    }
}

// A triangular prism and the complete bipartite graph of three and three: both have six
// nodes of three links each, so refinement alone cannot tell them apart.
const Level kPrism = graph(6, {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}, {1, 4}, {2, 5}, {3, 6}});
const Level kThreeByThree = graph(6, {{1, 4}, {1, 5}, {1, 6}, {2, 4}, {2, 5}, {2, 6}, {3, 4}, {3, 5}, {3, 6}});
// A tree of five triangles around a middle one: every corner pair can swap places.
const Level kTriangleTree = graph(11, {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 1}, {2, 6}, {6, 7}, {7, 2},
                                       {3, 8}, {8, 9}, {9, 3}, {4, 10}, {10, 11}, {11, 4}});
// The same tree with one outer triangle moved from a corner of the middle one to an outer
// triangle's corner: the same counts of nodes, links and degrees.
const Level kTriangleChain = graph(11, {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 1}, {2, 6}, {6, 7}, {7, 2},
                                        {6, 8}, {8, 9}, {9, 6}, {4, 10}, {10, 11}, {11, 4}});

const GraphPair kPairs[] = {
    {"prism renumbered", kPrism, renumbered(kPrism, {4, 6, 5, 1, 3, 2}), true},
    {"prism against three by three", kPrism, kThreeByThree, false},
    {"hexagon against two triangles", graph(6, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}),
     graph(6, {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}}), false},
    {"tree of triangles renumbered", kTriangleTree, renumbered(kTriangleTree, {11, 9, 7, 5, 3, 1, 2, 4, 6, 8, 10}),
     true},
    {"triangle tree against a chain", kTriangleTree, kTriangleChain, false},
    {"one link more", graph(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}), graph(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}}),
     false},
    {"one node more", graph(3, {{1, 2}, {2, 3}}), graph(4, {{1, 2}, {2, 3}}), false},
};

INSTANTIATE_TEST_SUITE_P(Pairs, LevelgenGraphForm, testing::ValuesIn(kPairs), caseName<GraphPair>);

}  // namespace
}  // namespace levelgen

/*
 * Works out which tree nodes to read or change for a total, touching no stored counts itself.
 * Totals are mirrored into indexes, so 65533 sits at index 3 and the totals above it are summed by
 * node 2 alone.
 */
#include "server/RankTree.h"

#include <map>

namespace server {
namespace {

// Higher totals come first, so "above" is a prefix.
int indexOf(int total) { return RankTree::kSize - total; }

int lowBit(int i) { return i & -i; }

}  // namespace

std::vector<int> RankTree::above(int total) {
    std::vector<int> nodes;
    for (int i = indexOf(total) - 1; i > 0; i -= lowBit(i)) nodes.push_back(i);
    return nodes;
}

std::vector<std::pair<int, int>> RankTree::move(int from, int to) {
    std::map<int, int> deltas;
    const auto add = [&deltas](int total, int delta) {
        if (total <= 0) return;
        for (int i = indexOf(total); i <= kSize; i += lowBit(i)) deltas[i] += delta;
    };
    add(from, -1);
    add(to, +1);
    std::vector<std::pair<int, int>> changes;
    for (const auto& [node, delta] : deltas) {
        // Where both paths meet, -1 and +1 cancel, so those nodes need no write.
        if (delta != 0) changes.emplace_back(node, delta);
    }
    return changes;
}

}  // namespace server

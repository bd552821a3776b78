#pragma once
// Ranks as prefix sums over the counts of each total (a Fenwick tree). Totals
// are bounded (levels x the 120-second clock), so a rank costs the same few
// node reads among a hundred players or ten million, and a player's move from
// one total to another the same few node writes. The stores keep the nodes in
// their database, so every server process on it sees the same tree.
#include <utility>
#include <vector>

namespace server {

class RankTree {
public:
    // Totals 1 .. kSize - 1 fit; the node kSize holds every ranked player.
    static constexpr int kSize = 65536;
    static constexpr int kRoot = kSize;
    static constexpr int kMaxTotal = kSize - 1;
    // The most nodes a sum or a move reads or writes.
    static constexpr int kDepth = 17;

    // The nodes whose counts add up to the number of players with a total
    // above `total` (1 .. kMaxTotal); rank = 1 + that sum.
    static std::vector<int> above(int total);

    // The count changes, node by node in ascending order (so concurrent
    // writers lock nodes in one order), of a player whose total moves from
    // `from` to `to`; a total of 0 is unranked and has no node.
    static std::vector<std::pair<int, int>> move(int from, int to);
};

}  // namespace server

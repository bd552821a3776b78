#pragma once

#include "Level.h"

#include <cstdint>
#include <vector>

namespace levelgen {

// Strokes over every link of one level: the valid starts, how many strokes exist, how often a
// player who picks links at random gets through, and one stroke to serve as the answer.
class StrokeCounter {
public:
    explicit StrokeCounter(const Level& level);

    // The nodes a full stroke can start from: the two odd-degree nodes, or every node when no
    // node is odd; none when the links are not one connected piece or more nodes are odd.
    const std::vector<int>& validStarts() const { return starts_; }

    // Distinct strokes as sequences of nodes, each direction counted; counting stops at cap.
    std::int64_t countStrokes(std::int64_t cap) const;

    // The share of players who finish when each, from a random valid start, takes a random
    // untravelled link of the current node at every step until none is left.
    double finishShare(int tries, std::uint64_t seed) const;

    // The share of careful players who finish: from a random valid start, each keeps off any
    // link that would cut the untravelled links in two (Fleury's rule), except that at every
    // choice, with the chance `slip`, it guesses among all untravelled links instead.
    double carefulShare(int tries, double slip, std::uint64_t seed) const;

    // The share of players who look a few links ahead: from a random valid start, each takes
    // at random one of the links after which it can still go `depth` links further (or
    // finish), and any link when none can. Traps that close only later than that catch them.
    double lookaheadShare(int tries, int depth, std::uint64_t seed) const;

    // Whether a player who started at a valid start can still get stuck: some stroke meets a
    // node where one of its links would cut the untravelled ones in two. Looks at no more
    // than `cap` whole strokes.
    bool canFail(std::int64_t cap) const;

    // A stroke over every link from start, which must be a valid start.
    std::vector<int> strokeFrom(int start) const;

    // Strokes from one valid start, each direction counted; counting stops at cap.
    std::int64_t countStrokesFrom(int start, std::int64_t cap) const;

    // One place where a player who has not gone wrong yet can: the link that cuts the
    // untravelled links in two, taken while the node still has others.
    struct TrapSite {
        int node = 0;             // node number
        int arrival = -1;         // index of the link the stroke came by; -1 at its start
        int link = 0;             // index of the link that strands the rest
        std::vector<int> others;  // the node's other untravelled links, all of them stranded
        // The links on the far side of the cut: how many more moves a player can make after
        // the wrong one before being stuck, however well they draw from there on.
        int depth = 0;
        // The chance that a random player (from a random valid start, any untravelled link at
        // each step) takes this link here; over all sites, the chance of not finishing.
        double weight = 0;
    };

    struct TrapSearch {
        std::vector<TrapSite> sites;
        bool exact = false;  // every way of play looked at, not a sample of walks
    };

    // The traps a random player can walk into. Every way of play is followed when they come
    // to no more than `budget` positions; otherwise `walks` walks that keep off the traps
    // stand for them, each trap weighted by the chance of getting there (deterministic from
    // the seed).
    TrapSearch traps(int budget, int walks, std::uint64_t seed) const;

private:
    struct Step {
        int node;
        int link;
    };

    // end: where every stroke that has come this far must finish (the start of a closed one).
    void count(int node, int end, int remaining, std::int64_t cap, std::int64_t& found) const;
    bool canFinishFrom(int node, int remaining) const;
    // The steps from node over links not yet travelled, into `out`.
    void untravelledSteps(int node, std::vector<const Step*>& out) const;
    // Whether `depth` more links can be travelled from node (or all that are left).
    bool goesOn(int node, int remaining, int depth) const;
    // Like count(), but stops at the first node with a link that would cut the rest.
    bool findTrap(int node, int end, int remaining, std::int64_t cap, std::int64_t& strokes) const;
    // Where the stroke stands at `node` and must finish at `end`, with the untravelled links in
    // one piece: the one link of the node that would cut them in two, or -1. Only a link on
    // the way to the end can (the parity of the degrees leaves no other), so a search from
    // the end that keeps off the node finds it, and a second way back to the node ends the
    // search early: on a dense board that takes a handful of steps, not a sweep of the board.
    int bridgeAt(int node, int end) const;
    int otherEnd(int start) const;
    // Follows every way of play from node; false when that passes `budget` positions.
    bool followTraps(int node, int end, int remaining, int arrival, double chance, int& budget,
                     std::vector<TrapSite>& sites) const;
    // The trap at node, if the node has one, with the untravelled steps there in `open`.
    bool trapAt(int node, int end, int arrival, double chance, const std::vector<const Step*>& open,
                std::vector<TrapSite>& sites) const;
    // Untravelled links that can still be reached from node.
    int linksReached(int node) const;

    std::vector<std::vector<Step>> steps_;  // by node index
    int linkCount_ = 0;
    std::vector<int> starts_;  // node numbers
    bool closed_ = false;      // no odd node: a stroke ends where it starts
    mutable std::vector<char> travelled_;
    mutable std::vector<char> seen_;
    mutable std::vector<int> queue_;
};

}  // namespace levelgen

#pragma once

#include "Blueprint.h"
#include "Pieces.h"
#include "Random.h"

#include <bitset>
#include <optional>
#include <unordered_set>
#include <vector>

namespace levelgen {

// How far apart things must stay in a drawn shape, in level units.
struct Spacing {
    double minDistance = 0;   // between nodes
    double minClearance = 0;  // from a node to a link it does not end
    double minAngle = 0;      // degrees between links at a node
};

// Draws symmetric shapes from a blueprint that one stroke can travel. A shape grows by
// toggling symmetric sets of small loops, which never changes whether a point has an odd
// number of links; a shape meant to start at an odd node begins from a symmetric piece
// with exactly two odd ends. Links that would break the spacing together never meet.
class ShapeSampler {
public:
    // scale: level units per lattice unit when the whole blueprint fills the board; a
    // shape that uses less of it is drawn larger, which only widens the gaps.
    ShapeSampler(const Blueprint& blueprint, double scale, const Spacing& spacing);

    // Whether the blueprint has pieces for the kind of shape at all.
    bool canMake(int links, int oddPoints) const;
    // Whether two links that may be drawn together cross.
    bool canCross() const { return canCross_; }

    // The chosen links (indices into the blueprint's links), within one of the target
    // count, or nothing when this try gives up. `closing` is the chance of preferring
    // loops among points already drawn, which makes shapes denser. `branching` is the chance
    // of taking a loop only where it hangs on the shape by one point and shares no link:
    // such shapes are trees of loops, whose joints must each be left only once the loops
    // beyond them are done.
    std::optional<std::vector<int>> sample(int targetLinks, int oddPoints, bool crossings, double closing,
                                           double branching, Random& random);

private:
    static constexpr std::size_t kMaxLinks = 256;
    using Move = std::vector<int>;  // links toggled together, in increasing order
    using LinkSet = std::bitset<kMaxLinks>;

    void findConflicts(double scale, const Spacing& spacing);
    void findLoops();
    void findTwoOddPieces();
    bool clean(const Move& move) const;
    static LinkSet setOf(const Move& move);
    static void addMove(std::vector<Move>& moves, std::unordered_set<LinkSet>& seen, Move move);
    std::vector<int> flipped(const Move& move) const;                // points the move leaves odd
    std::vector<std::vector<int>> piecesOf(const Move& move) const;  // the points of each connected piece
    Move orbitOfSet(const Move& links, std::unordered_set<LinkSet>& seen) const;
    bool fits(const Move& move, bool crossings) const;
    bool staysWhole(int loop, bool removes) const;
    bool hangsByOnePoint(int loop) const;
    void toggle(const Move& move);
    int parts() const;

    const Blueprint& blueprint_;
    std::vector<LinkSet> conflictSets_;  // by link: the links it may not be drawn with
    std::vector<LinkSet> crossingSets_;  // by link: the links it crosses
    bool canCross_ = false;
    std::vector<Move> loops_;                // even at every point
    std::vector<Move> wholeLoops_;           // the loops in one piece
    std::vector<Move> starters_;             // odd at exactly two points
    std::vector<std::vector<int>> loopsAt_;  // by point
    // By loop: the points of each connected piece of it. Adding a loop keeps the shape in
    // one piece when every piece of the loop meets the shape.
    std::vector<std::vector<std::vector<int>>> loopPieces_;
    int smallestLoop_ = 0;
    int smallestStarter_ = 0;
    int usableLinks_ = 0;  // links in some loop or starter: no shape can have more

    std::vector<char> chosen_;
    std::vector<int> chosenList_;   // the chosen links, in no order
    std::vector<int> placeInList_;  // by link: where it stands in chosenList_
    LinkSet chosenSet_;
    std::vector<int> degree_;
    int linkCount_ = 0;
    mutable Pieces pieces_;
};

}  // namespace levelgen

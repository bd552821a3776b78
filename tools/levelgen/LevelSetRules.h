#pragma once

#include "DrawingMatch.h"
#include "Level.h"
#include "LevelLooks.h"
#include "Problem.h"

#include <map>
#include <string>
#include <vector>

namespace levelgen {

// The rules a level keeps against the rest of the set, beyond its own: it must not look like
// a level before it, nor be a large or a fourth piece of one lattice on its page, and on the
// first pages it must teach what its place asks. The checker and the generator judge a level
// by the same rules.
class LevelSetRules {
public:
    static constexpr int kPageSize = 10;
    static constexpr double kMostSharedLines = 0.75;
    static constexpr int kMostOfALattice = 3;  // levels of one lattice on a page
    static constexpr int kLargestLattice = 5;  // lattice points a side
    static constexpr int kLastBareLoop = 3;    // level numbers from 1: a plain ring teaches nothing after this
    static constexpr int kFirstTrap = 4;       // from this level on a valid start can still fail
    static constexpr int kFirstOneLooseEnd = 21;  // from page 3 at most one end is given away
    static constexpr double kLeastSizeSpread = 60;  // level units between a page's largest and smallest drawing

    // What a level brings to be judged: its drawing, its looks, and whether a player who
    // started right can still go wrong.
    struct Entry {
        const Level* level = nullptr;
        LevelLooks looks;
        bool canFail = false;
    };

    // The problems of the level at index (from 0) against the levels remembered so far.
    std::vector<Problem> check(int index, const Entry& entry) const;
    // Takes the level at index into the set (again, when the generator remakes it).
    void remember(int index, const Entry& entry);
    // The problems of the page that starts at `first`, once all of it is remembered.
    std::vector<Problem> checkPage(int first) const;

private:
    struct Remembered {
        int index = 0;
        DrawingMatch::Drawing drawing;
    };
    struct Slot {
        std::string lattice;
        double size = 0;  // the longer side of the drawing's box
    };

    std::vector<Remembered> drawings_;
    std::map<int, Slot> slots_;  // by index
};

}  // namespace levelgen

/*
 * Judges a level by its place in the set and by the levels remembered so far: whether it repeats
 * an earlier drawing, crowds its page with one lattice or is too plain for its number. check
 * changes nothing, so a level counts against others once remember has stored its drawing and its
 * slot. checkPage then reads those slots to compare drawn sizes across a whole page. Indexes count
 * from 0, while messages and the level thresholds use numbers from 1.
 */
#include "LevelSetRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levelgen {

namespace {

std::string percent(double share) {
    char text[16];
    // Rounds to a whole percent, so a share of 0.756 reads as 76%.
    std::snprintf(text, sizeof text, "%.0f%%", share * 100);
    return text;
}

}  // namespace

std::vector<Problem> LevelSetRules::check(int index, const Entry& entry) const {
    std::vector<Problem> problems;
    const Level& level = *entry.level;
    const LevelLooks& looks = entry.looks;
    const int number = index + 1;

    // A player who has drawn a figure recognises it turned, mirrored or drawn larger.
    const DrawingMatch::Drawing drawing(level);
    // Drawings are tried in the order they were remembered, and the search stops at the first
    // match, so a level gets at most one lookalike problem. Its own index is skipped, or a level
    // made again would be refused for resembling the drawing it replaces.
    for (const Remembered& earlier : drawings_) {
        if (earlier.index == index) {
            continue;
        }
        // A level made again may come before levels already made: the share is the later one's.
        const bool before = earlier.index > index;
        // The order of the arguments matters: the later level's drawing goes first, and the
        // message below swaps its wording to match.
        const double shared = before ? DrawingMatch::sharedLines(earlier.drawing, drawing, kMostSharedLines)
                                     : DrawingMatch::sharedLines(drawing, earlier.drawing, kMostSharedLines);
        if (shared >= kMostSharedLines) {
            const std::string other = "level " + std::to_string(earlier.index + 1);
            problems.push_back({"lookalike", percent(shared) + " of " + (before ? other + "'s" : "the level's") +
                                                 " lines are those of " + (before ? "this level" : other) +
                                                 ", turned or mirrored; less than " + percent(kMostSharedLines) +
                                                 " allowed"});
            break;
        }
    }

    if (!looks.lattice.empty()) {
        if (looks.latticeSpan > kLargestLattice) {
            problems.push_back({"lattice too large", "the level is a piece of a " + looks.lattice + " lattice " +
                                                         std::to_string(looks.latticeSpan) + " points across; at most " +
                                                         std::to_string(kLargestLattice) + " allowed"});
        }
        // Integer division rounds down to the first index of the page: if a page held 10 levels,
        // index 23 would give 20.
        const int first = index / kPageSize * kPageSize;
        int same = 0;
        for (auto it = slots_.lower_bound(first); it != slots_.end() && it->first < first + kPageSize; ++it) {
            same += it->first != index && it->second.lattice == looks.lattice ? 1 : 0;
        }
        // The count leaves out this level, so reaching the limit already means that adding it
        // would exceed it: were the limit 2, a third piece would be refused.
        if (same >= kMostOfALattice) {
            problems.push_back({"lattice family", "the page has " + std::to_string(same) + " other pieces of a " +
                                                      looks.lattice + " lattice; at most " +
                                                      std::to_string(kMostOfALattice) + " a page"});
        }
    }

    const std::vector<int> degrees = level.degrees();
    // all_of is true for an empty range, so the first test keeps a level without nodes from
    // passing as a ring.
    const bool ring = !degrees.empty() && std::all_of(degrees.begin(), degrees.end(), [](int d) { return d == 2; });
    if (number > kLastBareLoop && ring) {
        problems.push_back({"bare loop", "a plain ring after level " + std::to_string(kLastBareLoop) +
                                             " asks nothing of the player"});
    }
    if (number >= kFirstTrap && !entry.canFail) {
        problems.push_back({"no trap", "no stroke from a valid start can go wrong; from level " +
                                           std::to_string(kFirstTrap) + " on one must"});
    }
    if (number >= kFirstOneLooseEnd && looks.looseEnds > 1) {
        problems.push_back({"loose ends", std::to_string(looks.looseEnds) +
                                              " nodes on one link give both ends of the stroke away; from level " +
                                              std::to_string(kFirstOneLooseEnd) + " on at most 1"});
    }
    return problems;
}

void LevelSetRules::remember(int index, const Entry& entry) {
    // A level made again no longer shows what it replaced.
    drawings_.erase(std::remove_if(drawings_.begin(), drawings_.end(),
                                   [index](const Remembered& earlier) { return earlier.index == index; }),
                    drawings_.end());
    // The old drawing was erased first, so an index has at most one entry here. slots_ needs no
    // such step, because the assignment below overwrites.
    drawings_.push_back({index, DrawingMatch::Drawing(*entry.level)});
    const Box box = boxAround(entry.level->nodes);
    slots_[index] = {entry.looks.lattice, std::max(box.width(), box.height())};
}

// Expects first to be the first index of a page, as check computes it; another value would measure
// a window across two pages.
std::vector<Problem> LevelSetRules::checkPage(int first) const {
    // Shapes all drawn to the board's full size read as one pattern cut to fit.
    std::vector<Problem> problems;
    double smallest = 0;
    double largest = 0;
    int count = 0;
    for (auto it = slots_.lower_bound(first); it != slots_.end() && it->first < first + kPageSize; ++it) {
        // The first slot sets both bounds; otherwise smallest would stay at its initial 0.
        smallest = count == 0 ? it->second.size : std::min(smallest, it->second.size);
        largest = count == 0 ? it->second.size : std::max(largest, it->second.size);
        ++count;
    }
    // A page is judged once all its slots are filled, and the opening page is exempt. Sizes of
    // 320, 360 and 400 have a spread of 80, and a spread equal to the limit passes.
    if (count == kPageSize && first >= kPageSize && largest - smallest < kLeastSizeSpread) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the page's drawings are from %.0f to %.0f units across; at least %.0f between the largest "
                      "and the smallest needed",
                      smallest, largest, kLeastSizeSpread);
        problems.push_back({"drawn size", text});
    }
    return problems;
}

}  // namespace levelgen

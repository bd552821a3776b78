#pragma once

#include "Level.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// What makes a level hard beyond its size, measured the same way every time: where it can be
// started, which traps a player walks into and how late they show, how few ways through it
// has for its links, whether it hangs on joints, and how its two stroke ends are placed.
class DifficultyKinds {
public:
    // The kinds of trap, each a decision a player learns to see.
    enum class Trap {
        wrongStart,  // two odd nodes, neither a loose end: a start anywhere else cannot finish
        bridge,      // crossing a bridge of the drawing while its near side is unfinished
        jointLoop,   // leaving a joint towards the end with a loop on it still untravelled
        deadEnd,     // the stroke's own links have cut the rest: a link into a node with nothing left
        walledOff,   // the stroke's own links have cut the rest, and the far side goes on for a while
    };
    static constexpr int kTrapKinds = 5;

    // What a level's hardness is made of, beyond its number of links.
    enum class Hard {
        fiveLinkStart,  // the stroke starts at an odd node of five links or more
        lateTrap,       // a trap that shows only many moves after the wrong one
        fewSolutions,   // few ways through for its links
        noJoint,        // one body without a joint, where only the stroke's own links can cut
        detour,         // the stroke's ends lie close: it must go round and come back
    };
    static constexpr int kHardKinds = 5;

    // Positions followed exactly before the trap search samples walks instead.
    static constexpr int kExactPositions = 20000;
    static constexpr int kSampleWalks = 400;
    // Ways through counted, from one start; more read as "many".
    static constexpr std::int64_t kSolutionCap = 1000;
    // A kind of trap is present when it takes at least this share of a random player's falls.
    static constexpr double kLeastTrapShare = 0.1;

    // Thresholds of the hard kinds.
    static constexpr int kFiveLinks = 5;
    static constexpr int kLateDepth = 10;  // links a player can still draw after the wrong move
    static constexpr int kFewSolutionsLinks = 16;
    static constexpr double kFewSolutionBits = 0.2;  // log2 of the ways through, a link
    static constexpr int kNoJointLinks = 12;
    static constexpr double kDetour = 0.6;

    explicit DifficultyKinds(const Level& level);

    // The largest degree among the valid starts; 0 when the level has no stroke.
    int startDegree() const { return startDegree_; }
    // Cut vertices of the drawing: nodes whose loss splits it.
    int joints() const { return joints_; }
    // Strokes up to their direction (a closed one also up to where it starts), counted up to
    // kSolutionCap.
    std::int64_t solutions() const { return solutions_; }
    bool solutionsCapped() const { return solutions_ >= kSolutionCap; }
    // log2 of the solutions for each link: near 0, nearly every choice is forced.
    double solutionBits() const;
    // 1 - (links between the two odd nodes) / (the longest shortest way of the drawing): near 1
    // the ends sit side by side on a wide drawing, so the stroke leaves its end behind to come
    // back to it around everything else. -1 for a closed stroke, whose ends are one node.
    double detour() const { return detour_; }
    // The chance that a random player from a valid start walks into a trap.
    double trapChance() const { return trapChance_; }
    // How many moves a player can still make after a wrong one: the most, and the mean over
    // the random player's falls.
    int longestTrap() const { return longestTrap_; }
    double meanTrap() const { return meanTrap_; }
    // Whether every way of play was followed (otherwise sampled walks).
    bool exact() const { return exact_; }
    // The share of the random player's falls that each kind of trap takes (wrong starts aside).
    double share(Trap kind) const { return shares_[static_cast<std::size_t>(kind)]; }
    const std::vector<Trap>& traps() const { return traps_; }
    const std::vector<Hard>& hard() const { return hard_; }
    bool has(Trap kind) const;
    bool has(Hard kind) const;

    static const char* name(Trap kind);
    static const char* name(Hard kind);
    // The kinds' names joined by `separator`, or `none` for no kind.
    template <typename Kinds>
    static std::string names(const Kinds& kinds, std::string_view separator, std::string_view none) {
        std::string text;
        for (const auto kind : kinds) {
            text += (text.empty() ? "" : std::string(separator)) + name(kind);
        }
        return text.empty() ? std::string(none) : text;
    }
    // The measures on one line, for the checker's report.
    std::string summary() const;

private:
    int links_ = 0;
    int startDegree_ = 0;
    int joints_ = 0;
    std::int64_t solutions_ = 0;
    double detour_ = -1;
    double trapChance_ = 0;
    int longestTrap_ = 0;
    double meanTrap_ = 0;
    bool exact_ = true;
    std::array<double, kTrapKinds> shares_{};
    std::vector<Trap> traps_;
    std::vector<Hard> hard_;
};

}  // namespace levelgen

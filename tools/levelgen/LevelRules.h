#pragma once

#include "Level.h"
#include "Problem.h"

#include <numbers>
#include <vector>

namespace levelgen {

// The rules one level obeys on its own: a simple connected graph, an answer that is one
// stroke over every link, and a layout the player can read on the 480 x 480 board.
class LevelRules {
public:
    static constexpr double kMinNodeDistance = 80;
    static constexpr double kMinLinkClearance = 40;  // a node's radius is 25
    static constexpr double kMinAngle = 25;          // degrees between links at a node
    static constexpr double kMaxBoxSize = 400;
    // What the spacing rules leave room for on one board: more links round a node than fit
    // kMinAngle apart, or more nodes than discs of half the node distance fit the box (grown
    // by half a distance each way), always break a rule. The checker measures no bigger level.
    static constexpr int kMostLinksAtANode = static_cast<int>(360 / kMinAngle);
    static constexpr int kMostNodes = static_cast<int>((kMaxBoxSize + kMinNodeDistance) *
                                                       (kMaxBoxSize + kMinNodeDistance) /
                                                       (std::numbers::pi * kMinNodeDistance * kMinNodeDistance / 4));
    static constexpr int kMostLinks = kMostNodes * kMostLinksAtANode / 2;

    static std::vector<Problem> check(const Level& level);
    // Whether the level is no larger than a board can hold (see kMostNodes).
    static bool fitsABoard(const Level& level);

private:
    static void checkSize(const Level& level, std::vector<Problem>& problems);
    static void checkGraph(const Level& level, std::vector<Problem>& problems);
    static void checkAnswer(const Level& level, std::vector<Problem>& problems);
    static void checkLayout(const Level& level, std::vector<Problem>& problems);
};

}  // namespace levelgen

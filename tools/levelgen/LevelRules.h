#pragma once

#include "Level.h"
#include "Problem.h"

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

    static std::vector<Problem> check(const Level& level);

private:
    static void checkGraph(const Level& level, std::vector<Problem>& problems);
    static void checkAnswer(const Level& level, std::vector<Problem>& problems);
    static void checkLayout(const Level& level, std::vector<Problem>& problems);
};

}  // namespace levelgen

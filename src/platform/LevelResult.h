#pragma once
// One won level as the game keeps it beside its best score, and as the
// shared leaderboard checks it: the stroke the player drew, when each of its
// nodes was reached, and the clock at the win.
#include <string>
#include <vector>

namespace platform {

struct LevelResult {
    int level = 0;  // as the player sees it, from 1
    // Random per result: a resend of the same result is known for one.
    std::string id;
    std::vector<int> stroke;  // node numbers, the start node first
    std::vector<int> steps;   // ms of the level clock at which each was reached
    int clock = 0;            // seconds left at the win: the level's score

    bool operator==(const LevelResult&) const = default;
};

}  // namespace platform

#pragma once
// The game services' own leaderboard screen: the local player's best among a
// handful of made-up rivals, with the player's rank, and a close control.
#include <string>
#include <vector>

#include "engine/SceneObject.h"

namespace platform {

class DeviceLayer;

class LeaderboardOverlay {
public:
    struct Row {
        int rank = 0;
        std::string name;
        long long score = 0;
        bool player = false;
    };

    // Best first; the player ranks above a rival with the same score.
    static std::vector<Row> rank(const std::string& playerName, long long playerScore);
    static engine::SceneObject& show(DeviceLayer& layer, const std::string& playerName, long long playerScore);
};

}  // namespace platform

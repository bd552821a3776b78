#pragma once
// The game services' own leaderboard screen: rows of rank, name and total
// with the player's row marked, a line about where the board comes from, the
// player's own rank, and a close control. Without a server it is the local
// demo: the player among a handful of made-up rivals, and it says so.
#include <functional>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "platform/LeaderboardView.h"

namespace platform {

class DeviceLayer;

class LeaderboardOverlay {
public:
    static constexpr const char* kName = "LeaderboardScreen";

    // The local demo's rows: best first; the player ranks above a rival with
    // the same score.
    static std::vector<LeaderboardView::Row> rank(const std::string& playerName, long long playerScore);
    static LeaderboardView localDemo(const std::string& playerName, long long playerScore);

    // With `onName`, a control beside Close lets the player choose their name.
    static engine::SceneObject& show(DeviceLayer& layer, const LeaderboardView& view,
                                     std::function<void()> onName = nullptr);
};

}  // namespace platform

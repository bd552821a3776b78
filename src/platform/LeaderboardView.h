#pragma once
// What the game services' leaderboard screen shows, kept on the screen's root
// object so that a scene dump lists it as it lists the scene: whether the
// board is the local demo, the server's, or the last one had while offline,
// each row (rank, name, total, whether it is the player), and the line with
// the player's own rank.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace platform {

class LeaderboardView final : public engine::Component {
public:
    enum class Source { LocalDemo, Online, Updating, Offline };
    struct Row {
        int rank = 0;
        std::string name;
        long long total = 0;
        bool you = false;
        bool gapBefore = false;  // rows were left out above this one
        bool operator==(const Row&) const = default;
    };

    Source source = Source::LocalDemo;
    std::string subtitle;
    std::vector<Row> rows;
    std::string footer;

    static std::string sourceName(Source source);
    void describe(nlohmann::json& out) const override;
};

}  // namespace platform

#include "platform/LeaderboardOverlay.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/Bound.h"
#include "engine/Engine.h"
#include "platform/DeviceLayer.h"
#include "platform/OverlayKit.h"

namespace platform {
namespace {

struct Rival {
    const char* name;
    long long score;
};

// Spread over what the 260 levels can give (at most 120 each), so that a new
// player has someone to overtake at every stage.
constexpr Rival kRivals[] = {
    {"Mina", 24860}, {"Haru", 17310}, {"Oliver", 11925}, {"Sofia", 7480},
    {"Jae", 4120},   {"Noah", 2265},  {"Lena", 905},     {"Kai", 240},
};

}  // namespace

std::vector<LeaderboardOverlay::Row> LeaderboardOverlay::rank(const std::string& playerName, long long playerScore) {
    std::vector<Row> rows;
    for (const Rival& rival : kRivals) rows.push_back({0, rival.name, rival.score, false});
    rows.push_back({0, playerName, playerScore, true});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.score != b.score ? a.score > b.score : a.player && !b.player;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int>(i) + 1;
    return rows;
}

engine::SceneObject& LeaderboardOverlay::show(DeviceLayer& layer, const std::string& playerName, long long playerScore) {
    const std::vector<Row> rows = rank(playerName, playerScore);
    engine::SceneObject& root = OverlayKit::screen(layer, "LeaderboardScreen");
    engine::SceneObject& card = OverlayKit::box(root, "card", {0.f, 0.f}, {430.f, 660.f});
    OverlayKit::fill(card, "frame", {0.f, 0.f}, {430.f, 660.f}, OverlayKit::kCard, engine::ShapeKind::RoundedRect,
                     0.06f);
    OverlayKit::text(card, "title", {0.f, 290.f}, {400.f, 50.f}, 32, "Leaderboard");
    OverlayKit::text(card, "subtitle", {0.f, 252.f}, {400.f, 30.f}, 16,
                     "Best total score \u00b7 desktop build's game services", {0.35f, 0.35f, 0.4f, 1.f});
    const float rowHeight = 50.f;
    float y = 200.f;
    int playerRank = 0;
    for (const Row& row : rows) {
        engine::SceneObject& line = OverlayKit::box(card, "row_" + std::to_string(row.rank), {0.f, y}, {390.f, 44.f});
        if (row.player) {
            playerRank = row.rank;
            OverlayKit::fill(line, "highlight", {0.f, 0.f}, {390.f, 44.f}, {1.f, 0.86f, 0.45f, 1.f},
                             engine::ShapeKind::RoundedRect, 0.4f);
        }
        // Appended, not "#" + ...: g++ 12 at -O3 takes the prepend for an overlapping copy.
        std::string rank = "#";
        rank += std::to_string(row.rank);
        OverlayKit::text(line, "rank", {-165.f, 0.f}, {50.f, 44.f}, 20, rank);
        OverlayKit::text(line, "name", {-20.f, 0.f}, {220.f, 44.f}, 20, row.player ? row.name + " (you)" : row.name)
            .setAlignment(engine::TextAlign::Left);
        OverlayKit::text(line, "score", {140.f, 0.f}, {110.f, 44.f}, 20, std::to_string(row.score))
            .setAlignment(engine::TextAlign::Right);
        y -= rowHeight;
    }
    OverlayKit::text(card, "yourRank", {0.f, -265.f}, {400.f, 34.f}, 20,
                     "You are #" + std::to_string(playerRank) + " of " + std::to_string(rows.size()));
    engine::Button& close = OverlayKit::button(card, "btnClose", {0.f, -305.f}, {180.f, 44.f}, "Close");
    const std::function<void()> closeView = engine::bound(root, [&root] { root.engine().destroy(root); });
    close.onClick().connect(root, [closeView](engine::Button&) { closeView(); });
    layer.cover(root, {.pausesApp = false, .back = closeView});
    return root;
}

}  // namespace platform

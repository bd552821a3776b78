/*
 * Builds the leaderboard screen from a LeaderboardView and, when there is no server, the view
 * itself. For the local case, localDemo asks rank to sort the player in among fixed rivals and
 * writes the footer from the player's row. The show method only lays out the rows it is given, in
 * their order and with their ranks, and then registers the screen as a cover on the DeviceLayer,
 * so that the back key and the Close button do the same thing.
 */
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

std::vector<LeaderboardView::Row> LeaderboardOverlay::rank(const std::string& playerName, long long playerScore) {
    std::vector<LeaderboardView::Row> rows;
    for (const Rival& rival : kRivals) rows.push_back({0, rival.name, rival.score, false});
    rows.push_back({0, playerName, playerScore, true});
    std::stable_sort(rows.begin(), rows.end(), [](const LeaderboardView::Row& a, const LeaderboardView::Row& b) {
        // Higher totals come first, and on a tie the player goes ahead of the rival. With 4120
        // points the player ties with Jae, has four rivals above and becomes number 5, with Jae at
        // 6.
        return a.total != b.total ? a.total > b.total : a.you && !b.you;
    });
    // Ranks are positions after the sort, so equal totals still get different numbers.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int>(i) + 1;
    return rows;
}

LeaderboardView LeaderboardOverlay::localDemo(const std::string& playerName, long long playerScore) {
    LeaderboardView view;
    view.source = LeaderboardView::Source::LocalDemo;
    view.subtitle = "Local demo \u00b7 made-up rivals, no server set";
    view.rows = rank(playerName, playerScore);
    for (const auto& row : view.rows) {
        // Exactly one row is marked as the player's, so the footer is set once, for example "You
        // are #5 of 9".
        if (row.you) view.footer = "You are #" + std::to_string(row.rank) + " of " + std::to_string(view.rows.size());
    }
    return view;
}

engine::SceneObject& LeaderboardOverlay::show(DeviceLayer& layer, const LeaderboardView& view,
                                              std::function<void()> onName) {
    engine::SceneObject& root = OverlayKit::screen(layer, kName);
    auto& shown = root.addComponent<LeaderboardView>();
    // The screen object carries its own copy of the data, independent of the caller's view.
    shown.source = view.source;
    shown.subtitle = view.subtitle;
    shown.rows = view.rows;
    shown.footer = view.footer;
    engine::SceneObject& card = OverlayKit::box(root, "card", {0.f, 0.f}, {430.f, 660.f});
    OverlayKit::fill(card, "frame", {0.f, 0.f}, {430.f, 660.f}, OverlayKit::kCard, engine::ShapeKind::RoundedRect,
                     0.06f);
    OverlayKit::text(card, "title", {0.f, 290.f}, {400.f, 50.f}, 32, "Leaderboard");
    OverlayKit::text(card, "subtitle", {0.f, 252.f}, {400.f, 30.f}, 16, view.subtitle, {0.35f, 0.35f, 0.4f, 1.f});
    // Nine rows at full size; a longer board (the top and the player's
    // neighbours) packs them closer.
    constexpr float kRowsTop = 215.f;
    constexpr float kRowsHeight = 445.f;
    int slots = 0;
    // A gap takes a line of its own, so a row that has one before it needs two slots.
    for (const auto& row : view.rows) slots += row.gapBefore ? 2 : 1;
    // Nine slots give 445 / 9, about 49.4 high, with font size 20; twelve give about 37.1, below
    // the limit of 40, and get size 16. The guard avoids dividing by zero on an empty board.
    const float rowHeight = slots > 0 ? std::min(50.f, kRowsHeight / static_cast<float>(slots)) : 50.f;
    const int fontSize = rowHeight >= 40.f ? 20 : 16;
    // Positions are centres, so the first row sits half a row below the top edge. The slots
    // together end no lower than 215 - 445 = -230, which keeps them clear of the footer at -265.
    float y = kRowsTop - rowHeight / 2.f;
    if (view.rows.empty()) {
        OverlayKit::text(card, "empty", {0.f, 120.f}, {390.f, 44.f}, 18, "No one is on the board yet");
    }
    int index = 0;
    for (const LeaderboardView::Row& row : view.rows) {
        ++index;
        if (row.gapBefore) {
            // Shares its number with the row that follows: gap_5 stands just above row_5.
            OverlayKit::text(card, "gap_" + std::to_string(index), {0.f, y}, {390.f, rowHeight}, fontSize,
                             "\u22ef");
            y -= rowHeight;
        }
        engine::SceneObject& line =
            OverlayKit::box(card, "row_" + std::to_string(index), {0.f, y}, {390.f, rowHeight - 6.f});
        if (row.you) {
            OverlayKit::fill(line, "highlight", {0.f, 0.f}, {390.f, rowHeight - 6.f}, {1.f, 0.86f, 0.45f, 1.f},
                             engine::ShapeKind::RoundedRect, 0.4f);
        }
        // Appended, not "#" + ...: g++ 12 at -O3 takes the prepend for an overlapping copy.
        std::string rank = "#";
        rank += std::to_string(row.rank);
        OverlayKit::text(line, "rank", {-165.f, 0.f}, {50.f, rowHeight}, fontSize, rank);
        OverlayKit::text(line, "name", {-20.f, 0.f}, {220.f, rowHeight}, fontSize,
                         row.you ? row.name + " (you)" : row.name)
            .setAlignment(engine::TextAlign::Left);
        OverlayKit::text(line, "score", {140.f, 0.f}, {110.f, rowHeight}, fontSize, std::to_string(row.total))
            .setAlignment(engine::TextAlign::Right);
        y -= rowHeight;
    }
    OverlayKit::text(card, "yourRank", {0.f, -265.f}, {400.f, 34.f}, 20, view.footer);
    if (onName) {
        engine::Button& name = OverlayKit::button(card, "btnName", {-100.f, -305.f}, {180.f, 44.f}, "Your name");
        name.onClick().connect(root, [onName](engine::Button&) { onName(); });
    }
    // Without a name button, Close moves to the middle of the card.
    engine::Button& close =
        OverlayKit::button(card, "btnClose", {onName ? 100.f : 0.f, -305.f}, {180.f, 44.f}, "Close");
    // Bound to the root, so a second call after the screen has gone does nothing. The button and
    // the back key share this one action.
    const std::function<void()> closeView = engine::bound(root, [&root] { root.engine().destroy(root); });
    close.onClick().connect(root, [closeView](engine::Button&) { closeView(); });
    // The cover ends by itself once the root is destroyed, so closing needs no call back to the
    // layer. The app is not paused under this screen, but it gets no keys.
    layer.cover(root, {.pausesApp = false, .back = closeView});
    return root;
}

}  // namespace platform

/*
 * Writes the board's state into a scene dump as JSON under one key, with the source as a readable
 * word.
 */
#include "platform/LeaderboardView.h"

#include <nlohmann/json.hpp>

namespace platform {

std::string LeaderboardView::sourceName(Source source) {
    switch (source) {
        case Source::LocalDemo: return "local demo";
        case Source::Online: return "online";
        case Source::Updating: return "updating";
        case Source::Offline: return "offline";
    }
    // Reached only by a value outside the four sources, such as a cast integer.
    return "";
}

void LeaderboardView::describe(nlohmann::json& out) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Row& row : rows) {
        // gapBefore is not written to the dump.
        list.push_back({{"rank", row.rank}, {"name", row.name}, {"total", row.total}, {"you", row.you}});
    }
    out["leaderboard"] = {{"source", sourceName(source)}, {"subtitle", subtitle}, {"rows", std::move(list)},
                          {"footer", footer}};
}

}  // namespace platform

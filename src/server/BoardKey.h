#pragma once
// The board's order in one number: a higher total first, and among equal
// totals the earlier player first. Both databases then answer the top, the
// players just above and just below someone, with one range scan of one
// index.
#include <cstdint>
#include <optional>

namespace server {

class BoardKey {
public:
    // None for a total of 0: such a player is not on the board.
    static std::optional<std::int64_t> of(int total, std::int64_t player) {
        if (total <= 0) return std::nullopt;
        return (static_cast<std::int64_t>(total) << 32) + (kPlayers - 1 - player);
    }
    // Player keys below this fit.
    static constexpr std::int64_t kPlayers = std::int64_t{1} << 32;
};

}  // namespace server

#pragma once
// What the online game services keep between runs, in DATA/services.json,
// readable by its owner alone: the server it belongs to, the player's id,
// name and sign-in token, the results on their way (oldest first), which
// result of each level was settled with the server, and the last board the
// server showed. The token is a secret: it is written nowhere else and never
// logged. A file that does not parse is set aside and the services start
// afresh (the results themselves live on in the game's progress and are
// offered again).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/LevelResult.h"

namespace platform {

struct ServicesState {
    std::string server;  // the address the token belongs to
    std::string player;
    std::string name;
    std::string token;
    std::vector<LevelResult> pending;
    std::map<int, std::string> settled;  // level -> id of its result the server answered for
    nlohmann::json board;                // the last board, as the server sent it; null: none yet

    nlohmann::json toJson() const;
    // The state, or what is wrong with `json`.
    static std::variant<ServicesState, std::string> fromJson(const nlohmann::json& json);
    bool operator==(const ServicesState&) const = default;
};

}  // namespace platform

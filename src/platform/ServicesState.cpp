/*
 * Turns the kept state into JSON and back. Writing puts out every member; reading takes a missing
 * one as its default but refuses the whole state at the first member of the wrong type. The
 * refusal is a text without a subject ("is not a JSON object"), so a caller can put the name of
 * the source in front.
 */
#include "platform/ServicesState.h"

namespace platform {
namespace {

// The five keys here are the ones resultFrom insists on; a key renamed on one side alone makes
// saved results unreadable.
nlohmann::json resultJson(const LevelResult& r) {
    return {{"level", r.level}, {"id", r.id}, {"stroke", r.stroke}, {"steps", r.steps}, {"clock", r.clock}};
}

// An empty list passes; a single 1.0 among whole numbers does not, since JSON keeps it as a float.
bool intList(const nlohmann::json& list) {
    if (!list.is_array()) return false;
    for (const auto& v : list) {
        if (!v.is_number_integer()) return false;
    }
    return true;
}

std::optional<LevelResult> resultFrom(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    // Presence is checked first because operator[] on a const JSON object must not be given a key
    // it lacks.
    for (const char* key : {"level", "id", "stroke", "steps", "clock"}) {
        if (!j.contains(key)) return std::nullopt;
    }
    if (!j["level"].is_number_integer() || !j["id"].is_string() || !intList(j["stroke"]) || !intList(j["steps"]) ||
        !j["clock"].is_number_integer()) {
        return std::nullopt;
    }
    LevelResult r;
    r.level = j["level"].get<int>();
    r.id = j["id"].get<std::string>();
    r.stroke = j["stroke"].get<std::vector<int>>();
    r.steps = j["steps"].get<std::vector<int>>();
    r.clock = j["clock"].get<int>();
    return r;
}

}  // namespace

nlohmann::json ServicesState::toJson() const {
    nlohmann::json j;
    j["server"] = server;
    j["player"] = player;
    j["name"] = name;
    j["token"] = token;
    // Set before the loop so that no pending results are written as [] instead of the key being
    // left out.
    j["pending"] = nlohmann::json::array();
    for (const LevelResult& r : pending) j["pending"].push_back(resultJson(r));
    j["settled"] = nlohmann::json::object();
    for (const auto& [level, id] : settled) j["settled"][std::to_string(level)] = id;
    j["board"] = board;
    return j;
}

std::variant<ServicesState, std::string> ServicesState::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::string("is not a JSON object");
    ServicesState s;
    for (const auto& [key, field] : {std::pair{"server", &s.server}, std::pair{"player", &s.player},
                                     std::pair{"name", &s.name}, std::pair{"token", &s.token}}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_string()) return "has a \"" + std::string(key) + "\" that is not a text";
        *field = j[key].get<std::string>();
    }
    if (j.contains("pending")) {
        if (!j["pending"].is_array()) return std::string("has a \"pending\" that is not a list");
        for (const auto& entry : j["pending"]) {
            auto r = resultFrom(entry);
            if (!r) return std::string("holds a pending result that is not a level, id, stroke, steps and clock");
            s.pending.push_back(std::move(*r));
        }
    }
    if (j.contains("settled")) {
        if (!j["settled"].is_object()) return std::string("has a \"settled\" that is not an object");
        for (const auto& [level, id] : j["settled"].items()) {
            int n = 0;
            try {
                std::size_t used = 0;
                // stoi stops at the first character it cannot use: "12a" gives 12 with 2 of 3
                // characters used, hence the length check. "abc" or a number beyond int throws by
                // itself, and all three end in the same message.
                n = std::stoi(level, &used);
                if (used != level.size()) throw std::invalid_argument(level);
            } catch (const std::exception&) {
                return "has a settled level \"" + level + "\" that is not a number";
            }
            if (!id.is_string()) return "has a settled id for level " + level + " that is not a text";
            s.settled[n] = id.get<std::string>();
        }
    }
    // Taken over unchecked, whatever its shape; without the key the board stays null.
    if (j.contains("board")) s.board = j["board"];
    return s;
}

}  // namespace platform

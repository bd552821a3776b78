/*
 * Keeps one win per level as a JSON text in the preferences and turns such texts back into
 * results. store() replaces whatever the key held; read() checks the whole shape before it
 * converts a single field, and readAll() gathers the levels that pass. Indexes count from 0 here,
 * while a result numbers its level from 1.
 */
#include "puzzle/WinRecord.h"

#include <random>

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace onestroke {
namespace {

// The upper bound fits an int, so read() can later convert the list to vector<int> without
// narrowing. An empty list passes; an unsigned value beyond long long turns negative in the
// conversion and is refused too.
bool wholeNumbers(const nlohmann::json& list) {
    if (!list.is_array()) return false;
    for (const nlohmann::json& v : list) {
        if (!v.is_number_integer()) return false;
        const auto n = v.get<long long>();
        if (n < 0 || n > 100'000'000) return false;
    }
    return true;
}

}  // namespace

std::string WinRecord::key(int levelIndex) { return "levelResult_" + std::to_string(levelIndex); }

std::string WinRecord::newId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Each draw gives 32 bits, hence eight digits, highest four bits first; four draws make
        // the 32.
        const std::uint32_t bits = source();
        for (int shift = 28; shift >= 0; shift -= 4) id += kHex[(bits >> shift) & 0xF];
    }
    return id;
}

void WinRecord::store(engine::Preferences& prefs, int levelIndex, std::vector<int> stroke, std::vector<int> steps,
                      int clock) {
    const nlohmann::json entry{{"id", newId()}, {"stroke", std::move(stroke)}, {"steps", std::move(steps)},
                               {"clock", clock}};
    prefs.setString(key(levelIndex), entry.dump());
}

std::optional<platform::LevelResult> WinRecord::read(const engine::Preferences& prefs, int levelIndex) {
    const std::string name = key(levelIndex);
    if (!prefs.hasKey(name)) return std::nullopt;
    // With exceptions off, a text that does not parse gives a discarded value, which fails
    // is_object() below.
    const nlohmann::json entry = nlohmann::json::parse(prefs.getString(name), nullptr, false);
    // Each contains() must come before its lookup, because operator[] on a const object requires
    // the key to exist.
    const bool wellFormed = entry.is_object() && entry.contains("id") && entry["id"].is_string() &&
                            entry.contains("stroke") && wholeNumbers(entry["stroke"]) && entry.contains("steps") &&
                            wholeNumbers(entry["steps"]) && entry["stroke"].size() == entry["steps"].size() &&
                            entry.contains("clock") && entry["clock"].is_number_integer();
    if (!wellFormed) {
        engine::Log::warn("the stored result \"" + name +
                          "\" is not a stroke, its step times, a clock and an id; it is left as it is and not sent");
        return std::nullopt;
    }
    platform::LevelResult result;
    result.level = levelIndex + 1;
    result.id = entry["id"].get<std::string>();
    result.stroke = entry["stroke"].get<std::vector<int>>();
    result.steps = entry["steps"].get<std::vector<int>>();
    result.clock = entry["clock"].get<int>();
    return result;
}

std::vector<platform::LevelResult> WinRecord::readAll(const engine::Preferences& prefs) {
    std::vector<platform::LevelResult> results;
    for (int i = 0; i < GameData::totalLevel; ++i) {
        if (auto result = read(prefs, i)) results.push_back(std::move(*result));
    }
    return results;
}

}  // namespace onestroke

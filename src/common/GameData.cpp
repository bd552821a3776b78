/*
 * Keeps the single game record in a function-local pointer, built on first use and reachable only
 * through getInstance(). Progress fields live in memory here, while the hint state and the level
 * scores are read from the preferences passed in, so those two calls depend on what the store
 * holds at that moment.
 */
#include "common/GameData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Preferences.h"

namespace onestroke {

namespace {
std::unique_ptr<GameData>& slot() {
    static std::unique_ptr<GameData> instance;
    return instance;
}
}  // namespace

// Only capacity is set aside: lvStar starts empty, so an index is valid only once something has
// been added.
GameData::GameData() { lvStar.reserve(totalLevel); }

GameData& GameData::getInstance() {
    auto& instance = slot();
    if (!instance) instance.reset(new GameData());
    return *instance;
}

// Destroys the old record, so references kept from an earlier getInstance() dangle.
void GameData::resetInstance() { slot().reset(new GameData()); }

void GameData::resetData(const engine::Preferences& prefs) {
    isLock = false;
    isfail = false;
    FailLink = false;
    isWin = false;
    // A store without these keys gives three hints and a start time of "0".
    tipRemain = prefs.getInt("tipRemain", 3);
    tickStartTime = prefs.getString("tipStart", "0");
}

int GameData::totalScore(const engine::Preferences& prefs) {
    std::int64_t sum = 0;
    for (int i = 0; i < totalLevel; ++i) sum += prefs.getInt("levelScore_" + std::to_string(i), 0);
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int GameData::GetSystemLaguage() { return 0; }

nlohmann::json GameData::toJson() const {
    return {{"nLink", nLink},
            {"levelPassed", levelPassed},
            {"cLevel", cLevel},
            {"bestScore", bestScore},
            {"isSoundOn", isSoundOn},
            {"isSfxOn", isSfxOn},
            {"tipRemain", tipRemain},
            {"main", static_cast<bool>(main)},
            {"FailLink", FailLink},
            {"isWin", isWin},
            {"isLock", isLock},
            {"tickStartTime", tickStartTime},
            {"lvStar", lvStar},
            {"isfail", isfail},
            {"totalLevel", totalLevel},
            {"lastWindow", lastWindow}};
}

}  // namespace onestroke

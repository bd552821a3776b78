/*
 * Holds the one GameData shared by the puzzle code, built at first use, and puts back its
 * per-attempt state before a board is built.
 */
#include "puzzle/GameData.h"

#include <memory>

#include "engine/Preferences.h"

namespace onestroke {

namespace {
std::unique_ptr<GameData>& slot() {
    static std::unique_ptr<GameData> instance;
    return instance;
}
}  // namespace

GameData::GameData() { lvStar.reserve(totalLevel); }

GameData& GameData::getInstance() {
    auto& instance = slot();
    if (!instance) instance.reset(new GameData());
    return *instance;
}

// Destroys the old object, so a reference taken from getInstance before this call must not be used
// afterwards.
void GameData::resetInstance() { slot().reset(new GameData()); }

void GameData::resetData(const engine::Preferences& prefs) {
    isLock = false;
    isfail = false;
    FailLink = false;
    isWin = false;
    tipRemain = prefs.getInt("tipRemain", 3);
    tickStartTime = prefs.getString("tipStart", "0");
}

int GameData::GetSystemLaguage() { return 0; }

}  // namespace onestroke

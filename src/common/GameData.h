#pragma once
// The one process-wide record of the game: the level in play, progress, stars,
// hints and the flags of the current level. It survives every scene change;
// scenes and panels read and write it directly.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Ref.h"

namespace engine {
class Component;
class Preferences;
}  // namespace engine

namespace onestroke {

class GameData {
public:
    static constexpr int totalLevel = 260;
    // Kept for the record's shape; nothing reads or changes it.
    static inline std::string lastWindow;

    static GameData& getInstance();

    // Clears the flags of the level in play and reloads the hint state from
    // the store; run whenever a board is built and when level select starts.
    void resetData(const engine::Preferences& prefs);

    // The total score: the stored best scores "levelScore_" + i of every
    // level, summed wide and held to the int range, so no stored values can
    // wrap it (a total past the range reads as the largest int).
    static int totalScore(const engine::Preferences& prefs);

    // Always the first language: the device language is asked for and the
    // answer is deliberately not used, so every player sees the same texts.
    static int GetSystemLaguage();

    int nLink = 0;
    int levelPassed = 0;
    int cLevel = 0;
    int bestScore = 0;
    int isSoundOn = 0;  // 0: music plays, otherwise muted
    int isSfxOn = 0;    // 0: effects play, otherwise muted
    int tipRemain = 0;
    // The game-scene controller of the last board built; none once its scene
    // is gone. The game state sits below the puzzle, so it holds the
    // controller as a component: `MainScript::current()` reads it as one.
    engine::Ref<engine::Component> main;
    bool FailLink = false;
    bool isWin = false;
    bool isLock = false;
    std::string tickStartTime = "0";
    std::vector<int> lvStar;
    bool isfail = false;

    // Every field, for scene dumps.
    nlohmann::json toJson() const;

    // A fresh record, as a new process has. The game never calls it; tests
    // that play several runs in one process do.
    static void resetInstance();

private:
    GameData();
};

}  // namespace onestroke

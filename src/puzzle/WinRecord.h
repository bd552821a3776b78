#pragma once
// The result behind each level's best score: "levelResult_" + level index
// holds, as a JSON text, the stroke of that win, its step times, its clock
// and a random id, written with "levelScore_" whenever the score improves.
// Progress saved before results were kept simply has none; a damaged entry
// is skipped with a line in the log and never stops the game.
#include <optional>
#include <string>
#include <vector>

#include "platform/LevelResult.h"

namespace engine {
class Preferences;
}

namespace onestroke {

class WinRecord {
public:
    static std::string key(int levelIndex);
    // Stores the result of a win of level `levelIndex` (from 0) with a new id.
    static void store(engine::Preferences& prefs, int levelIndex, std::vector<int> stroke, std::vector<int> steps,
                      int clock);
    static std::optional<platform::LevelResult> read(const engine::Preferences& prefs, int levelIndex);
    // Every stored result, first level first.
    static std::vector<platform::LevelResult> readAll(const engine::Preferences& prefs);
    // 32 hex digits from the system's random source.
    static std::string newId();
};

}  // namespace onestroke

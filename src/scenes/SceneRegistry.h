#pragma once
// The game's four scenes under the names the game loads them by.
#include "engine/SceneManager.h"
#include "platform/Settings.h"

namespace onestroke {

class SceneRegistry {
public:
    // `settings` outlives the scenes: builders read it each time they run.
    static void registerAll(engine::SceneManager& scenes, const platform::Settings& settings);
};

}  // namespace onestroke

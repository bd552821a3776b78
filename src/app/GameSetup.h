#pragma once
// Everything the game brings to the program, in one place: its scenes, the
// one to open first, its own state for dumps, and how `--play` opens a level.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "platform/Settings.h"

namespace app {

struct GameSetup {
    std::vector<std::pair<std::string, engine::SceneManager::Builder>> scenes;
    std::string firstScene;
    // The game's state record for the dump's "gameData"; unset while the game
    // keeps none, which dumps as {}.
    std::function<nlohmann::json()> gameData;
    // Opens the level with this index (from 0) once the boot scene is done;
    // unset while the build has no game scene.
    std::function<void(engine::Engine&, int)> openLevel;

    // The game this program runs. `settings` outlives the setup.
    static GameSetup forGame(const platform::Settings& settings);
};

}  // namespace app

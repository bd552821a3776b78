#pragma once
// Everything the game brings to the program, in one place: its scenes and
// process-wide records, the scene to open first, its state for dumps, and how
// `--play` opens a level, and how `--autoplay` plays it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "platform/LocalDevice.h"
#include "platform/Settings.h"

namespace app {

struct GameSetup {
    // Registers the game's scenes with the engine and ties the game's
    // process-wide records to it, before the first frame.
    std::function<void(engine::Engine&)> install;
    // Unties them again, before the engine goes.
    std::function<void()> uninstall;
    std::string firstScene;
    // The game's state record for the dump's "gameData".
    std::function<nlohmann::json()> gameData;
    // Opens the level with this index (from 0) once the boot scene is done;
    // unset while the build has no game scene.
    std::function<void(engine::Engine&, int)> openLevel;
    // A player that runs the game's frames itself: each step() runs one
    // frame, and is false once the run is over (without a frame); result()
    // is then its exit code.
    class Player {
    public:
        virtual ~Player() = default;
        virtual bool step() = 0;
        virtual int result() const = 0;
    };
    // The player that wins this many levels through the menus with the
    // runner's input (see --autoplay; the seed mixes detours in).
    std::function<std::unique_ptr<Player>(engine::Engine&, ScriptRunner&, int levels, std::optional<unsigned> seed)>
        autoplay;
    // The phone services the game talks to; they outlive the engine.
    std::shared_ptr<platform::LocalDevice> device;

    // The game this program runs. `settings` outlives the setup; the data
    // folder holds the game services' leaderboard.
    static GameSetup forGame(const platform::Settings& settings, const std::filesystem::path& dataDir);
};

}  // namespace app

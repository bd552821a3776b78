#pragma once
// The program from the command line to its exit code: settings, data folder,
// window, engine and game, then either the player's loop or a script.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/Settings.h"

namespace engine {
class Preferences;
class Resources;
}  // namespace engine

namespace sdl {
class SdlBackend;
}  // namespace sdl

namespace app {

class App {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;    // the program could not start or a script expectation failed
    static constexpr int kBadInput = 2;  // a bad command line, setting or script line

    // The game is made once the settings and the data folder are known (see
    // GameSetup::forGame).
    using GameFactory = std::function<GameSetup(const platform::Settings&, const std::filesystem::path& dataDir)>;

    App(Options options, GameFactory game) : options_(std::move(options)), game_(std::move(game)) {}

    int run();

    // $XDG_DATA_HOME/onestroke when it is an absolute path, else
    // ~/.local/share/onestroke; nullopt when neither is known.
    static std::optional<std::filesystem::path> defaultDataDir();

private:
    // Each reads one input of the run; on failure, the exit code (the message
    // is logged).
    std::optional<int> findAssets();
    std::optional<int> loadSettings();
    std::optional<int> loadScript();
    std::optional<int> makeDataDir();
    // Opens the window and runs the game until it ends.
    int play(GameSetup& game);
    int runGame(sdl::SdlBackend& backend, engine::Preferences& prefs, engine::Resources& resources, GameSetup& game);

    Options options_;
    GameFactory game_;
    std::filesystem::path assetsDir_;
    std::filesystem::path dataDir_;
    platform::Settings settings_;
    std::optional<Script> script_;
};

}  // namespace app

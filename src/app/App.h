#pragma once
// The program from the command line to its exit code: settings, data folder,
// window, engine and game, then either the player's loop or a script.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/DataDirLock.h"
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
    static constexpr int kDataInUse = 3;  // another copy of the game is using the data folder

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
    // Before anything reads or writes the data folder.
    std::optional<int> lockDataDir();
    // The message of a refused start, where a player looks: a dialog on a
    // player's run, the log only on a driven one (nobody would close it).
    void tellPlayer(const std::string& message) const;
    // Opens the window and runs the game until it ends.
    int play(GameSetup& game);
    int runGame(sdl::SdlBackend& backend, engine::Preferences& prefs, engine::Resources& resources, GameSetup& game);

    Options options_;
    GameFactory game_;
    std::filesystem::path assetsDir_;
    std::filesystem::path dataDir_;
    platform::Settings settings_;
    std::optional<Script> script_;
    std::optional<DataDirLock> lock_;
};

}  // namespace app

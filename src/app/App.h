#pragma once
// The program from the command line to its exit code: settings, data folder,
// window, engine and game, then either the player's loop or a script.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataDirLock.h"
#include "app/FramePacer.h"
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
class X11Errors;
}  // namespace sdl

namespace app {

class App {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;    // the program could not start or a script expectation failed
    static constexpr int kBadInput = 2;  // a bad command line, setting or script line
    static constexpr int kDataInUse = 3;  // another copy of the game is using the data folder
    static constexpr int kNotSaved = 4;   // the progress could not be saved at exit

    // The game is made once the settings and the data folder are known (see
    // GameSetup::forGame).
    using GameFactory = std::function<GameSetup(const platform::Settings&, const std::filesystem::path& dataDir)>;

    App(Options options, GameFactory game);
    ~App();

    // The whole run: start, frames until the game or its script ends,
    // finish; the exit code.
    int run();

    // The same run in pieces, for a host that calls every frame itself (the
    // browser's main loop). start() does everything before the first frame:
    // nullopt, or the exit code when the program cannot start. step() runs
    // one frame and says whether another should follow. finish() saves,
    // closes the window and gives the exit code.
    std::optional<int> start();
    bool step();
    int finish();
    // After a step: how long the host may wait before the next one. 0 while
    // every step counts (a frame is due; a script or autoplay, which run
    // every frame); the game's rest otherwise, which input cuts short
    // (FramePacer::restSeconds).
    double restSeconds();
    // The game's own clock as of its last frame (engine::Time's real time):
    // what a guard of a few seconds, or a real-time tween, reads. 0 before
    // the first frame.
    double clockSeconds() const;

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
    // What the player must know (a refused start, progress that will not or
    // could not be saved), where a player looks: a dialog on a player's run,
    // the log only on a driven one (nobody would close it). Given as the
    // dialog's short lines, since it does not wrap them; the log has them as
    // one line.
    enum class Severity { Warning, Error };
    void tellPlayer(Severity severity, const std::vector<std::string>& lines) const;
    // Opens the window and readies the game for its first frame.
    std::optional<int> open();

    Options options_;
    GameFactory makeGame_;
    std::filesystem::path assetsDir_;
    std::filesystem::path dataDir_;
    platform::Settings settings_;
    std::optional<Script> script_;
    std::optional<DataDirLock> lock_;
    // From start() to finish(), each made after (and gone before) the ones
    // above it.
    std::optional<GameSetup> game_;
    std::unique_ptr<engine::Preferences> prefs_;
    std::unique_ptr<engine::Resources> resources_;
    // Outlives the backend: SDL's last calls into X are covered too.
    std::unique_ptr<sdl::X11Errors> windowErrors_;
    std::unique_ptr<sdl::SdlBackend> backend_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ScriptRunner> runner_;  // a driven run's
    std::unique_ptr<GameSetup::Player> player_;  // autoplay's, on the runner
    std::unique_ptr<FramePacer> pacer_;     // a player's
    int result_ = kOk;
};

}  // namespace app

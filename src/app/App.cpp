/*
 * Carries one run from the command line options to an exit code. start() runs the steps that read
 * the inputs, each returning nullopt to go on or an exit code to stop, then makes the game and
 * hands over to open(), which builds preferences, resources, window and engine. open() also picks
 * what drives the frames: a script runner, with autoplay's player on top of it if asked for, or a
 * pacer for a human player. step() looks at these in that order to decide how to go on. finish()
 * takes things down backwards and saves on the way, so it needs the preferences that open() makes.
 */
#include "app/App.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/AssetsLocator.h"
#include "app/SceneDump.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "sdl/SdlBackend.h"
#include "sdl/X11Errors.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::Log;

// The game time one driven frame takes when no fixed step is given: 300 frames are 5 seconds of
// game time, however fast they run.
constexpr double kScriptStep = 1.0 / 60.0;

}  // namespace

App::App(Options options, GameFactory game) : options_(std::move(options)), makeGame_(std::move(game)) {}

// Whatever finish() did not end goes in the order it was made, backwards.
App::~App() = default;

std::optional<fs::path> App::defaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and must be ignored: it would put
    // the player's progress wherever the game happened to be started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "onestroke";
    }
    // An empty HOME counts as unset; joined as it is, it would give the relative path
    // .local/share/onestroke under the current folder.
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "onestroke";
    return std::nullopt;
}

std::optional<int> App::findAssets() {
    // A folder given by hand is the only one tried: if it is not a directory the run stops, rather
    // than falling back to the candidates.
    if (options_.assetsDir) {
        assetsDir_ = *options_.assetsDir;
        std::error_code ec;
        if (fs::is_directory(assetsDir_, ec)) return std::nullopt;
        Log::error("no assets folder at " + assetsDir_.string() + " (give it with --assets DIR)");
        return kFailed;
    }
    const auto programDir = AssetsLocator::programDir();
    // When the program's own folder is unknown, the candidates are built from the current folder
    // instead.
    const auto candidates = AssetsLocator::candidates(programDir.value_or(fs::current_path()));
    if (const auto found = AssetsLocator::find(candidates)) {
        assetsDir_ = *found;
        return std::nullopt;
    }
    std::string tried;
    for (const fs::path& dir : candidates) tried += (tried.empty() ? "" : ", ") + dir.string();
    Log::error("no assets folder (looked in " + tried + "); give it with --assets DIR");
    return kFailed;
}

std::optional<int> App::loadSettings() {
    if (auto error = settings_.loadFile(assetsDir_ / "settings.json")) {
        Log::error(*error);
        return kFailed;
    }
    // Assignments are applied after the file and in the order given, and the first one refused
    // ends the run. That counts as bad input, while a refused settings file counts as a failed
    // start.
    for (const std::string& assignment : options_.settings) {
        if (auto error = settings_.assign(assignment)) {
            Log::error(*error);
            return kBadInput;
        }
    }
    return std::nullopt;
}

std::optional<int> App::loadScript() {
    if (!options_.script) return std::nullopt;
    const engine::FileReader::Result read = engine::FileReader::read(*options_.script);
    if (!read.text) {
        Log::error("cannot read the script " + options_.script->string() + " (" + read.error + ")");
        return kBadInput;
    }
    auto parsed = Script::parse(*read.text);
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        Log::error("script " + options_.script->string() + " line " + std::to_string(error->line) + ": " +
                   error->message);
        return kBadInput;
    }
    // From here on script_ marks the run as scripted. It is set before the data folder is locked,
    // so tellPlayer() already knows not to open a dialog there.
    script_ = std::move(std::get<Script>(parsed));
    return std::nullopt;
}

std::optional<int> App::makeDataDir() {
    const auto dir = options_.dataDir ? options_.dataDir : defaultDataDir();
    if (!dir) {
        Log::error("no data folder: set HOME or XDG_DATA_HOME, or give --data-dir DIR");
        return kFailed;
    }
    dataDir_ = *dir;
    std::error_code ec;
    // The error of the creation itself is not looked at; the directory test after it decides. An
    // existing folder passes, and a plain file of that name fails.
    fs::create_directories(dataDir_, ec);
    if (fs::is_directory(dataDir_, ec)) return std::nullopt;
    Log::error("cannot create the data folder " + dataDir_.string());
    return kFailed;
}

std::optional<int> App::lockDataDir() {
    // A save writes each file anew beside the old one: room for both files
    // as they are now, and a block more for what play adds.
    std::uintmax_t room = 4096;
    for (const char* name : {"prefs.json", "leaderboard.json"}) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(dataDir_ / name, ec);
        // A file that is not there yet adds nothing. On an error file_size gives the largest value
        // of its type, which would wrap the sum round to 4095. With files of 1000 and 500 bytes,
        // room is 5596.
        if (!ec) room += size;
    }
    auto taken = DataDirLock::take(dataDir_, room);
    if (auto* lock = std::get_if<DataDirLock>(&taken)) {
        // Moved into the member so that it is still held during the last save in finish(), which
        // does not reset it.
        lock_.emplace(std::move(*lock));
        // Before the first level, not after the last: a player who knows
        // can still make room or pick another folder.
        if (const auto& why = lock_->unwritable()) {
            tellPlayer(Severity::Warning, {"The data folder " + dataDir_.string(),
                                           "cannot be written to (" + *why + ").",
                                           "You can play, but no progress will be saved."});
        }
        return std::nullopt;
    }
    if (const auto* failure = std::get_if<DataDirLock::Failure>(&taken)) {
        // Not even the folder opens for this process; nothing will be read
        // from it or saved in it either.
        Log::warn(*failure + "; playing without guarding the data folder against a second copy");
        return std::nullopt;
    }
    const auto& busy = std::get<DataDirLock::Busy>(taken);
    const std::string holder = busy.pid ? " (process " + std::to_string(*busy.pid) + ")" : "";
    tellPlayer(Severity::Error, {"onestroke is already running" + holder,
                                 "with the data folder " + dataDir_.string() + ".",
                                 "Close it first: two copies on one folder", "would undo each other's progress.",
                                 "This copy changes nothing and exits."});
    return kDataInUse;
}

// Joins the same lines twice: "a" and "b" become "a b" in the log and two lines in the dialog. The
// log is written first, so the message is kept even if no dialog can be shown.
void App::tellPlayer(Severity severity, const std::vector<std::string>& lines) const {
    std::string logLine, dialog;
    for (const std::string& line : lines) {
        logLine += (logLine.empty() ? "" : " ") + line;
        dialog += (dialog.empty() ? "" : "\n") + line;
    }
    severity == Severity::Error ? Log::error(logLine) : Log::warn(logLine);
    if (script_ || options_.autoplayLevels) return;
    const Uint32 kind = severity == Severity::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    // No parent window is passed: this is also called before open() has made one, and SDL allows a
    // simple message box even before it is initialised.
    if (SDL_ShowSimpleMessageBox(kind, "onestroke", dialog.c_str(), nullptr) != 0) {
        Log::warn(std::string("could not show the message in a window: ") + SDL_GetError());
    }
}

int App::run() {
    // A failed start returns without finish(); whatever was made by then is left to the
    // destructor.
    if (const auto failed = start()) return *failed;
    // A driven run goes as fast as it can; a player's loop rests between
    // frames, and longer while nothing changes.
    while (step()) {
        if (pacer_) pacer_->wait();
    }
    return finish();
}

std::optional<int> App::start() {
    if (options_.logFile && !Log::setFile(*options_.logFile)) return kFailed;
    // The order matters: settings.json is read from the folder findAssets() chose, and the lock
    // needs the folder makeDataDir() made. The lock comes last, so that the game and the
    // preferences, made after it, touch the folder only once it is settled.
    for (auto step : {&App::findAssets, &App::loadSettings, &App::loadScript, &App::makeDataDir, &App::lockDataDir}) {
        if (const auto failed = (this->*step)()) return *failed;
    }
    game_ = makeGame_(settings_, dataDir_);
    // The game may leave this function empty, so it is checked here, before a window opens and
    // before open() calls it.
    if (options_.playLevel && !game_->openLevel) {
        Log::error("--play: this build has no game scene to open a level in");
        return kBadInput;
    }
    if (options_.autoplayLevels && !game_->autoplay) {
        Log::error("--autoplay: this build has no game to play");
        return kBadInput;
    }
    return open();
}

std::optional<int> App::open() {
    prefs_ = std::make_unique<engine::Preferences>(dataDir_ / "prefs.json");
    if (const auto& aside = prefs_->keptAside()) {
        tellPlayer(Severity::Warning, {"Your saved progress could not be read:", prefs_->file().string(),
                                       "is damaged. It was kept as", aside->string(),
                                       "and the game starts from the beginning."});
    }
    resources_ = std::make_unique<engine::Resources>(assetsDir_);
    // Before SDL starts, so that SDL's own handler passes errors on to ours.
    windowErrors_ = std::make_unique<sdl::X11Errors>([this] { prefs_->flush(); });
    sdl::BackendOptions backendOptions;
    backendOptions.window.fullscreen = options_.fullscreen;
    backendOptions.window.width = options_.windowWidth;
    backendOptions.window.height = options_.windowHeight;
    // Nobody sits at a driven run, so it neither waits for the display's refresh nor pauses when
    // its window is left.
    const bool driven = script_ || options_.autoplayLevels;
    if (driven && !options_.windowWidth) {
        // One window pixel per canvas pixel: screenshots line up with the
        // script's coordinates.
        backendOptions.window.width = engine::Screen::kWidth;
        backendOptions.window.height = engine::Screen::kHeight;
    }
    backendOptions.window.vsync = !driven;
    backendOptions.muted = options_.mute;
    backendOptions.ignorePointer = script_.has_value();
    backendOptions.pauseWhenAway = !driven;
    backendOptions.logPresents = settings_.getBool("logPresents");
    try {
        backend_ = std::make_unique<sdl::SdlBackend>(*resources_, backendOptions);
    } catch (const std::runtime_error& e) {
        Log::error(e.what());
#ifndef __EMSCRIPTEN__
        // A page always has a display; there the reason alone is the message.
        Log::error("without a display, run with SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
#endif
        return kFailed;
    }

    engine_ = std::make_unique<engine::Engine>(*backend_, *prefs_, *resources_);
    // A fixed step that was asked for holds on a player's run too; without one, only driven runs
    // get a fixed step.
    if (options_.fixedDt || driven) engine_->time().setFixedStep(options_.fixedDt.value_or(kScriptStep));
    game_->install(*engine_);
    engine_->scenes().loadScene(game_->firstScene);
    // Levels count from 1 on the command line and from 0 in the game: level 5 is opened as 4. The
    // first scene is loaded before this call.
    if (options_.playLevel) game_->openLevel(*engine_, *options_.playLevel - 1);
    if (driven) {
        // The hooks reach back into backend_, engine_ and game_ through this, so the runner must
        // not outlive them. A game without gameData is dumped with an empty object.
        runner_ = std::make_unique<ScriptRunner>(*engine_, ScriptRunner::Hooks{
            .screenshot = [this](const fs::path& file) { return backend_->saveScreenshot(file); },
            .dump = [this] { return SceneDump::build(*engine_, game_->gameData ? game_->gameData() : nlohmann::json::object()); },
        });
        if (script_) runner_->begin(*script_);
        if (options_.autoplayLevels) {
            player_ = game_->autoplay(*engine_, *runner_, *options_.autoplayLevels, options_.seed);
        }
    } else {
        pacer_ = std::make_unique<FramePacer>(*backend_, *engine_);
    }
    return std::nullopt;
}

bool App::step() {
    // The player is asked first because an autoplay run has a runner as well, through which the
    // player acts; asking the runner first would pass the player by.
    if (player_) {
        if (player_->step()) return true;
        result_ = player_->result();
        return false;
    }
    if (runner_) {
        if (runner_->advance()) return true;
        result_ = runner_->result();
        return false;
    }
    if (engine_->quitRequested()) return false;
    // While the game is away no frame is run. Events are still taken, so that a request to quit is
    // noticed, and true keeps the host calling.
    if (backend_->paused()) {
        if (backend_->takeEventsWhileAway()) engine_->requestQuit();
        return !engine_->quitRequested();
    }
    // Called before the rest is over, a step does nothing and asks to be called again, so a host
    // that calls too often runs no extra frames.
    if (pacer_->restSeconds() > 0.0) return true;
    engine_->runFrame();
    pacer_->frameRan();
    return !engine_->quitRequested();
}

double App::restSeconds() { return pacer_ ? pacer_->restSeconds() : 0.0; }

double App::clockSeconds() const { return engine_ ? engine_->time().realtimeSinceStartup() : 0.0; }

int App::finish() {
    // The player works through the runner, and the runner and the pacer refer to the engine, so
    // they go in this order, all before it.
    player_.reset();
    runner_.reset();
    pacer_.reset();
    // The game is uninstalled while the engine it was installed in still exists.
    if (engine_ && game_->uninstall) game_->uninstall();
    engine_.reset();
    // After the engine is gone: what its objects stored on their way out is
    // saved too.
    if (!prefs_->flush()) {
        // The last chance to say it: after this the session's progress is gone.
        tellPlayer(Severity::Error, {"Your progress could not be saved to", prefs_->file().string(),
                                     "(" + prefs_->lastFailure() + ").",
                                     "What you played in this session is lost."});
        // An earlier failure keeps its own code: a failed script still exits with 1 when the save
        // fails too, and only a run that went well changes from 0 to 4.
        if (result_ == kOk) result_ = kNotSaved;
    }
    Log::info("bye");
    // prefs_ is left in place, since the handler for window errors flushes it and may still be
    // called while the window closes.
    backend_.reset();
    return result_;
}

}  // namespace app

#include "app/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

// Called by the page's script after each sync of the store. A store that
// refuses saves (full, or taken away while playing) is said once, not at every
// save, and again only after it has taken one.
extern "C" EMSCRIPTEN_KEEPALIVE void onestrokeStoreSynced(int ok) {
    static bool failing = false;
    if (ok && failing) engine::Log::info("the browser's storage (IndexedDB) takes saves again");
    if (!ok && !failing) {
        engine::Log::error("a save could not be written to the browser's storage (IndexedDB); "
                           "progress lasts until the page is closed");
    }
    failing = !ok;
}

namespace app {
namespace {

// One sync at a time; saves made while one runs go with one more after it.
// The page's sync opens the store again when its connection was closed.
EM_JS(void, syncStore, (), {
    if (Module.onestrokeSyncing) {
        Module.onestrokeSyncAgain = true;
        return;
    }
    Module.onestrokeSyncing = true;
    var sync = Module.onestrokeSyncStore || function(done) { FS.syncfs(false, done); };
    var done = function(error) {
        _onestrokeStoreSynced(error ? 0 : 1);
        if (Module.onestrokeSyncAgain) {
            Module.onestrokeSyncAgain = false;
            sync(done);
        } else {
            Module.onestrokeSyncing = false;
        }
    };
    sync(done);
});

EM_JS(int, storeFailed, (), { return Module.onestrokeStoreFailed ? 1 : 0; });

EM_JS(void, tellPageQuit, (int exitCode), {
    if (Module.onestrokeQuit) Module.onestrokeQuit(exitCode);
});

// Whether the game rests (nothing moves until input or its next timed
// event), for whoever drives the page: a test waits on it after a tap
// instead of guessing how long a fade takes.
EM_JS(void, tellPageResting, (int resting), { Module.onestrokeResting = resting !== 0; });

// The game's clock after each step, for whoever drives the page: a test
// that must show what the game does within its first seconds of something
// reads the game's own time, which a loaded machine's slow frames hold back
// behind the page's.
EM_JS(void, tellPageClock, (double seconds), { Module.onestrokeClock = seconds; });

App* running = nullptr;  // from the first frame to the last
bool driven = false;     // by a script or autoplay
bool autoplayed = false;

// How long an autoplayed run plays per animation frame. A page at a high
// pixel density on a software painter gets its animation frames 60 to 150 ms
// apart, while a frame of the game takes a millisecond or two to run: one
// frame per animation frame would take many times the game time it plays.
// Every frame is still painted (what the painter keeps is what a player's
// page keeps); the page shows the last one of each batch, and its own
// painting and answers go on between them.
constexpr double kAutoplayMsPerCallback = 12;

// One step, or for an autoplayed run as many as fit in its time; whether
// another should follow.
bool runFrames() {
    bool more = true;
    if (!autoplayed) {
        more = running->step();
    } else {
        const double until = emscripten_get_now() + kAutoplayMsPerCallback;
        do {
            more = running->step();
        } while (more && emscripten_get_now() < until);
    }
    tellPageClock(running->clockSeconds());
    return more;
}

// While the game rests the browser's loop is paused: the page calls nothing
// of the game until the first of an event (SDL hears every touch, click,
// key, resize and change of focus or visibility from the page's handlers,
// the page's back button included, and wake() is one too), which resumes the
// loop for the display's next frame, and the rest's end, whose timer runs
// the frame that was waiting at once (a frame that shows nothing new needs
// no display frame) and the loop again only if the game moves on.
bool resting = false;
long restTimer = 0;  // 0: none set
void onRestOver(void*);

// After a step: whether the game rests now (then until the timer or an
// event). Even a rest shorter than a display frame is the timer's: it costs
// less than a round of the page's painting. The page's clock is coarser than
// its timers, so a timer set to the millisecond could come a hair before
// the rest is over and find no frame due; one more millisecond it cannot.
bool rest() {
    const double seconds = running->restSeconds();
    if (seconds <= 0.0) return false;
    resting = true;
    tellPageResting(1);
    // Away, or with nothing timed, only an event ends it (away: the
    // window's return).
    if (std::isfinite(seconds)) {
        restTimer = emscripten_set_timeout(onRestOver, std::ceil(seconds * 1000.0) + 1.0, nullptr);
    }
    return true;
}

int onEvent(void*, SDL_Event*) {
    if (!resting) return 1;
    resting = false;
    tellPageResting(0);
    if (restTimer != 0) emscripten_clear_timeout(restTimer);
    restTimer = 0;
    emscripten_resume_main_loop();
    return 1;
}

[[noreturn]] void end() {
    emscripten_cancel_main_loop();
    SDL_DelEventWatch(onEvent, nullptr);
    const int exitCode = running->finish();
    delete running;
    running = nullptr;
    // A player who left the game leaves the page; the end of a script is for
    // the page to report.
    if (!driven) tellPageQuit(exitCode);
    // The page hears the exit code as from any program that ends (Module.quit).
    std::exit(exitCode);
}

// The browser's loop: once per display frame while the game moves.
void frame() {
    if (!runFrames()) end();
    if (rest()) emscripten_pause_main_loop();
}

void onRestOver(void*) {
    restTimer = 0;
    resting = false;
    tellPageResting(0);
    const bool more = running->step();
    tellPageClock(running->clockSeconds());
    if (!more) end();
    if (!rest()) emscripten_resume_main_loop();
}

}  // namespace

int BrowserLoop::run(Options options, App::GameFactory game) {
    std::error_code ec;
    std::filesystem::create_directories(kWorkDir, ec);
    std::filesystem::current_path(kWorkDir, ec);
    if (!options.dataDir) options.dataDir = kDataDir;
    driven = options.script || options.autoplayLevels;
    autoplayed = options.autoplayLevels.has_value();
    const bool memoryOnly = storeFailed() != 0;
    if (!memoryOnly) engine::AtomicFile::setAfterChange([](const std::filesystem::path&) { syncStore(); });

    auto app = std::make_unique<App>(std::move(options), std::move(game));
    if (const auto failed = app->start()) return *failed;
    if (memoryOnly) {
        engine::Log::warn("the browser's storage (IndexedDB) could not be opened: progress is kept only until the "
                          "page is closed");
    }
    running = app.release();
    SDL_AddEventWatch(onEvent, nullptr);
    // The boot scene's frame (black, replaced by the main menu in the next
    // one) runs at once: handed to the browser it would cost a whole round
    // of the page's painting before the main menu could even be built.
    if (!running->step()) end();
    emscripten_set_main_loop(frame, 0, 1);
    return App::kOk;
}

}  // namespace app

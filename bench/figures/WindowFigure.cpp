// The idle main menu in a real X11 window: an X server of its own (Xvfb),
// SDL's default renderer there (OpenGL on Mesa's llvmpipe), the player's
// loop as it runs for a player. The figure is the share of a core the
// program's threads take, the bare program in a second X server beside it;
// muted, and with the music playing (SDL's dummy sound driver still mixes
// it in real time), as a player mostly hears it. The mixer's thread is then
// all the game spends; the bare program's loop presents a frame at every
// vsync of Xvfb's 60 Hz.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/figures/Figures.h"
#include "bench/figures/Process.h"
#include "bench/figures/XServer.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Both programs over the same span: what the machine does meanwhile (other
// builds, the load's own swings) falls on both alike, which two spans taken
// one after the other cannot promise.
Round sharesOver(pid_t game, pid_t bare, std::chrono::duration<double> span) {
    const double gameBefore = cpuSecondsOf(game);
    const double bareBefore = cpuSecondsOf(bare);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(span);
    const double gameAfter = cpuSecondsOf(game);
    const double bareAfter = cpuSecondsOf(bare);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {(gameAfter - gameBefore) / wall, (bareAfter - bareBefore) / wall};
}

void idleRealWindow(benchmark::State& state, bool sound) {
    if (!XServer::installed()) {
        state.SkipWithError("no Xvfb (scripts/install-deps installs it)");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("onestroke_window_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    XServer gameServer, bareServer;
    if (gameServer.display().empty() || bareServer.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const auto x11 = [](const XServer& server) {
        return std::map<std::string, std::string>{{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
    };
    std::vector<std::string> gameArgs{ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir", (dir / "data").string(),
                                      "--window", "480x800"};
    std::vector<std::string> bareArgs{BARE_PROGRAM, "--run"};
    if (sound) {
        bareArgs.insert(bareArgs.end(), {"--sound", (fs::path(ONESTROKE_ASSETS) / "sound" / "bgmusic.wav").string()});
    } else {
        gameArgs.push_back("--mute");
    }
    Child game({.argv = gameArgs, .cwd = dir, .env = x11(gameServer)}, false, dir / "game.log");
    Child bare({.argv = bareArgs, .cwd = ".", .env = x11(bareServer)}, false, dir / "bare.log");
    // Past the boot and the main menu's fade-in.
    std::this_thread::sleep_for(4s);
    std::vector<Round> rounds;
    for (auto _ : state) {
        const Round round = sharesOver(game.pid(), bare.pid(), 1s);
        state.SetIterationTime(0.0);  // a share, not a time: see the counters
        rounds.push_back(round);
    }
    Figures::record(state,
                    std::string("idle main menu in a real X11 window (Xvfb, OpenGL on llvmpipe), cpu, ") +
                        (sound ? "with sound" : "muted"),
                    Unit::CoreShare, rounds);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK_CAPTURE(idleRealWindow, Muted, false)->Apply(Figures::asRounds);
BENCHMARK_CAPTURE(idleRealWindow, WithSound, true)->Apply(Figures::asRounds);

}  // namespace
}  // namespace bench

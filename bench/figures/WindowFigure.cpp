// The idle main menu in a real X11 window: an X server of its own (Xvfb),
// SDL's default renderer there (OpenGL on Mesa's llvmpipe), the player's
// loop as it runs for a player. The figure is the share of a core the
// program's threads take, the bare program in a second X server beside it;
// muted, and with the music playing (SDL's dummy sound driver still mixes
// it in real time), as a player mostly hears it.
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

namespace bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (access((fs::path(dirs.substr(start, end - start)) / tool).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// An X server that names its display on its stdout once it is ready.
struct XServer {
    XServer() : child({.argv = {"/usr/bin/env", "Xvfb", "-displayfd", "1", "-screen", "0", "800x1000x24", "-nolisten", "tcp"}, .cwd = ".", .env = {}}, true) {
        if (const auto number = child.readLine()) display = ":" + *number;
    }
    Child child;
    std::string display;
};

double shareOver(pid_t pid, std::chrono::duration<double> span) {
    const double before = cpuSecondsOf(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(span);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return (cpuSecondsOf(pid) - before) / wall;
}

void idleRealWindow(benchmark::State& state, bool sound) {
    if (!onPath("Xvfb")) {
        state.SkipWithError("no Xvfb (scripts/install-deps installs it)");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("onestroke_window_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    XServer gameServer, bareServer;
    if (gameServer.display.empty() || bareServer.display.empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const auto x11 = [](const XServer& server) {
        return std::map<std::string, std::string>{{"DISPLAY", server.display}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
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
        const Round round = alternate(static_cast<int>(rounds.size()), [&] { return shareOver(game.pid(), 0.5s); },
                                      [&] { return shareOver(bare.pid(), 0.5s); });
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

// The program as a player starts it: from starting the process to the first
// presented frame of the main menu, and the peak memory of a whole run
// against the smallest SDL program that opens the same window and font.
// Both beside an empty frame of the same backend, measured in this process.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "sdl/SdlBackend.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    int status = -1;
    long peakKilobytes = 0;
    std::string log;
    std::optional<double> markerSeconds;  // from the start to the marker line
};

// Runs `args` in `dir` with stderr captured, noting when `marker` first
// shows up.
std::optional<Run> run(const std::vector<std::string>& args, const fs::path& dir, const std::string& marker = "") {
    std::vector<std::string> owned = args;
    std::vector<char*> argv;
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    Run result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        result.log.append(buffer, static_cast<std::size_t>(n));
        if (!marker.empty() && !result.markerSeconds && result.log.find(marker) != std::string::npos) {
            result.markerSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    close(pipeFds[0]);
    rusage usage{};
    wait4(pid, &result.status, 0, &usage);
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

// One empty frame of the game's own backend on this machine, the median of
// a few batches.
double emptyFrameSeconds() {
    engine::Log::setStderr(false);
    engine::Resources resources(ONESTROKE_ASSETS);
    sdl::BackendOptions options;
    options.window.width = engine::Screen::kWidth;
    options.window.height = engine::Screen::kHeight;
    options.window.vsync = false;
    options.muted = true;
    sdl::SdlBackend backend(resources, options);
    engine::DrawList empty;
    std::vector<double> batches;
    for (int b = 0; b < 7; ++b) {
        const auto start = Clock::now();
        for (int i = 0; i < 100; ++i) {
            empty.clear.r = static_cast<float>(i % 2);  // a new frame each time, nothing to reuse
            backend.present(empty);
        }
        batches.push_back(std::chrono::duration<double>(Clock::now() - start).count() / 100);
    }
    std::nth_element(batches.begin(), batches.begin() + 3, batches.end());
    return batches[3];
}

class Workspace {
public:
    Workspace() : dir_(fs::temp_directory_path() / ("onestroke_app_bench_" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    fs::path path(const std::string& name) const { return dir_ / name; }

private:
    fs::path dir_;
};

void BM_StartupToMainMenu(benchmark::State& state) {
    Workspace work;
    // "script done" follows the second frame at once: the main menu's first.
    const fs::path script = work.write("start.script", "frames 2\nexpect-scene MainMenu\nquit\n");
    const double empty = emptyFrameSeconds();
    double total = 0;
    for (auto _ : state) {
        fs::remove_all(work.path("data"));
        const auto result = run({ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir", work.path("data").string(),
                                 "--script", script.string()},
                                work.path(""), "script done");
        if (!result || !result->markerSeconds || result->status != 0) {
            state.SkipWithError(("the program did not reach the main menu:\n" + (result ? result->log : "")).c_str());
            break;
        }
        state.SetIterationTime(*result->markerSeconds);
        total += *result->markerSeconds;
    }
    state.counters["empty_us"] = empty * 1e6;
    if (state.iterations() > 0) state.counters["x_empty"] = total / static_cast<double>(state.iterations()) / empty;
}
BENCHMARK(BM_StartupToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole game played by its autoplay when the program has one; until then
// every scene walked through by the end-to-end scene script.
std::vector<std::string> wholeRun(const Workspace& work) {
    std::vector<std::string> args{ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir", work.path("data").string()};
    // --help writes to stdout.
    const std::string helpText = [&] {
        std::string text;
        if (FILE* pipe = popen((std::string(ONESTROKE_PROGRAM) + " --help").c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
            pclose(pipe);
        }
        return text;
    }();
    if (helpText.find("--autoplay") != std::string::npos) {
        args.insert(args.end(), {"--autoplay", "260"});
    } else {
        args.insert(args.end(), {"--script", SCENE_SCRIPT});
    }
    return args;
}

void BM_PeakMemory(benchmark::State& state) {
    Workspace work;
    const auto args = wholeRun(work);
    for (auto _ : state) {
        const auto baseline = run({MEMORY_BASELINE}, work.path(""));
        fs::remove_all(work.path("data"));
        const auto game = run(args, work.path(""));
        if (!baseline || baseline->status != 0 || !game || game->status != 0) {
            state.SkipWithError(("a run failed:\n" + (baseline ? baseline->log : "") + (game ? game->log : "")).c_str());
            break;
        }
        state.counters["baseline_MB"] = baseline->peakKilobytes / 1024.0;
        state.counters["game_MB"] = game->peakKilobytes / 1024.0;
        state.counters["x_baseline"] = static_cast<double>(game->peakKilobytes) / static_cast<double>(baseline->peakKilobytes);
    }
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Whole runs of the program, measured by the small launcher (run_measured):
// the cpu of starting to the main menu's first frame and quitting, and the
// peak memory of playing every level; the bare SDL program's single frame
// beside each. Muted, and with the sound device open and the music playing;
// both in a window of the same size on the renderer the figures are taken on
// (Renderers).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/figures/Figures.h"
#include "bench/figures/Process.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

class Workspace {
public:
    Workspace() : dir_(fs::temp_directory_path() / ("onestroke_figures_" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }
    fs::path data() const { return dir_ / "data"; }

private:
    fs::path dir_;
};

std::vector<std::string> bare(bool sound) {
    std::vector<std::string> argv{BARE_PROGRAM};
    if (sound) argv.insert(argv.end(), {"--sound", (fs::path(ONESTROKE_ASSETS) / "sound" / "bgmusic.wav").string()});
    return argv;
}

std::vector<std::string> game(const Workspace& work, bool sound, std::vector<std::string> extra) {
    std::vector<std::string> argv{ONESTROKE_PROGRAM, "--assets", ONESTROKE_ASSETS, "--data-dir", work.data().string(),
                                  "--window", "480x800"};
    if (!sound) argv.push_back("--mute");
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

// `value` picks the figure out of a run.
template <class Value>
void runRounds(benchmark::State& state, const std::string& what, Unit unit, const Workspace& work,
               const std::vector<std::string>& gameArgs, bool sound, Value value) {
    std::vector<Round> rounds;
    for (auto _ : state) {
        bool failed = false;
        const auto measure = [&](const std::vector<std::string>& argv) {
            const auto run = runMeasured(RUN_MEASURED, {.argv = argv, .cwd = work.dir(), .env = {}});
            if (!run || run->exitCode != 0) {
                state.SkipWithError(("a run failed: " + argv[0] + "\n" + (run ? run->log : "")).c_str());
                failed = true;
                return 0.0;
            }
            return value(*run);
        };
        const auto firstPlay = [&] {
            // A fresh data folder: every run is a new player's first.
            fs::remove_all(work.data());
            return measure(gameArgs);
        };
        const Round round = alternate(static_cast<int>(rounds.size()), firstPlay,
                                      [&] { return measure(bare(sound)); });
        if (failed) return;
        state.SetIterationTime(unit == Unit::Milliseconds ? round.game : 0.0);
        rounds.push_back(round);
    }
    Figures::record(state, what, unit, rounds);
}

void startup(benchmark::State& state, bool sound) {
    Workspace work;
    // The main menu's first frame is the game's second.
    const fs::path script = work.dir() / "start.script";
    std::ofstream(script) << "frames 2\nexpect-scene MainMenu\nquit\n";
    runRounds(state,
              std::string("start-up to the first main-menu frame and quit, cpu, ") + (sound ? "with sound" : "muted"),
              Unit::Milliseconds, work, game(work, sound, {"--script", script.string()}), sound,
              [](const Measured& run) { return run.cpuSeconds; });
}
BENCHMARK_CAPTURE(startup, Muted, false)->Apply(Figures::asRounds);
BENCHMARK_CAPTURE(startup, WithSound, true)->Apply(Figures::asRounds);

void peakMemory(benchmark::State& state, bool sound) {
    Workspace work;
    runRounds(state, std::string("peak memory of `--autoplay 260`, ") + (sound ? "with sound" : "muted"),
              Unit::Megabytes, work, game(work, sound, {"--autoplay", "260"}), sound,
              [](const Measured& run) { return static_cast<double>(run.peakKilobytes); });
}
BENCHMARK_CAPTURE(peakMemory, Muted, false)->Apply(Figures::asLongRounds);
BENCHMARK_CAPTURE(peakMemory, WithSound, true)->Apply(Figures::asLongRounds);

}  // namespace
}  // namespace bench

// Frames and scene builds of the real game on SDL's software renderer, each
// beside an empty frame of the same backend in the same run. "x_empty" is the
// figure to compare across machines: how many empty frames the measured work
// costs.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/scenes/ItemCosts.h"
#include "bench/scenes/SceneRig.h"
#include "scenes/LevelMenuScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void report(benchmark::State& state, double totalSeconds, double emptySeconds) {
    const double each = totalSeconds / static_cast<double>(state.iterations());
    state.counters["empty_us"] = emptySeconds * 1e6;
    state.counters["x_empty"] = each / emptySeconds;
}

void BM_EmptyFrame(benchmark::State& state) {
    SceneRig rig;
    engine::DrawList empty;
    for (auto _ : state) rig.backend().present(empty);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// A frame of a scene that nobody touches, once its fade-in is over.
void idleFrame(benchmark::State& state, const char* scene) {
    SceneRig rig;
    rig.open(onestroke::GameScenes::kBoot);
    if (scene != std::string_view(onestroke::MainMenuScene::kName)) rig.open(scene);
    const double empty = rig.emptyFrameSeconds();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        rig.engine().runFrame();
        const double seconds = since(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    report(state, total, empty);
}
BENCHMARK_CAPTURE(idleFrame, MainMenu, onestroke::MainMenuScene::kName)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(idleFrame, LevelMenu, onestroke::LevelMenuScene::kName)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(idleFrame, Game, onestroke::GameScene::kName)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame that builds a scene and draws it first, from the main menu of a
// freshly started game (its texts not rendered yet), as a player reaches it.
void buildScene(benchmark::State& state, const char* scene) {
    double total = 0, emptyTotal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<SceneRig>();
        rig->open(onestroke::GameScenes::kBoot);
        emptyTotal += rig->emptyFrameSeconds();
        rig->engine().scenes().loadScene(scene);
        state.ResumeTiming();
        const auto start = Clock::now();
        rig->engine().runFrame();
        const double seconds = since(start);
        state.SetIterationTime(seconds);
        total += seconds;
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
    report(state, total, emptyTotal / static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(buildScene, LevelMenu, onestroke::LevelMenuScene::kName)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    // No display needed, and always the software renderer, whatever the machine has.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    if (argc > 1 && std::string_view(argv[1]) == "--item-costs") {
        bench::printItemCosts(std::cout);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

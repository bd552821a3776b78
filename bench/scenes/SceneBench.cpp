// Frames and scene builds of the real game on SDL's software renderer, each
// beside an empty frame of the same backend in the same run. "x_empty" is the
// figure to compare across machines: how many empty frames the measured work
// costs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/scenes/ItemCosts.h"
#include "bench/scenes/SceneRig.h"
#include "common/GameData.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelMenuScene.h"
#include "scenes/MainMenuScene.h"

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
    int frame = 0;
    for (auto _ : state) {
        empty.clear.r = static_cast<float>(++frame % 2) * 0.1f;  // painted, not kept from the last frame
        rig.backend().present(empty);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Opens `scene` as a player reaches it, the game scene on the largest board.
void openScene(SceneRig& rig, std::string_view scene) {
    rig.open(onestroke::GameScenes::kBoot);
    if (scene == onestroke::GameScene::kName) onestroke::GameData::getInstance().cLevel = SceneRig::largestLevel().index;
    if (scene != onestroke::MainMenuScene::kName) rig.open(scene);
}

// Times one frame after `before` has queued its input; reports the ratio.
template <class Before>
void timeFrames(benchmark::State& state, SceneRig& rig, Before before) {
    const double empty = rig.emptyFrameSeconds();
    double total = 0;
    for (auto _ : state) {
        before();
        const auto start = Clock::now();
        rig.engine().runFrame();
        const double seconds = since(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    report(state, total, empty);
}

// A frame of a scene that nobody touches, once its fade-in is over.
void idleFrame(benchmark::State& state, const char* scene) {
    SceneRig rig;
    openScene(rig, scene);
    timeFrames(state, rig, [] {});
}
BENCHMARK_CAPTURE(idleFrame, MainMenu, onestroke::MainMenuScene::kName)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(idleFrame, LevelMenu, onestroke::LevelMenuScene::kName)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(idleFrame, GameLargestBoard, onestroke::GameScene::kName)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame of the game scene on the largest board while a finger draws its
// answer: the finger goes along the answer a few pixels a frame and lifts
// before the last node (so the level is never won), then starts again.
void strokeFrame(benchmark::State& state) {
    SceneRig rig;
    openScene(rig, onestroke::GameScene::kName);
    std::vector<engine::Vec2> path;
    for (const int node : SceneRig::largestLevel().answer) {
        if (const auto at = rig.pointOf("node_" + std::to_string(node))) path.push_back(*at);
    }
    if (path.size() < 3) {
        state.SkipWithError("the largest board's nodes are not on screen");
        return;
    }
    std::vector<engine::Vec2> finger;
    constexpr float kStep = 6.f;
    for (std::size_t i = 0; i + 2 < path.size(); ++i) {
        const engine::Vec2 a = path[i], b = path[i + 1];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const int steps = std::max(1, static_cast<int>(length / kStep));
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            finger.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    std::size_t next = 0;
    timeFrames(state, rig, [&] {
        if (next == finger.size()) {
            state.PauseTiming();
            rig.touchUp(finger.back());
            rig.frames(30);
            next = 0;
            state.ResumeTiming();
        }
        if (next == 0) {
            rig.touchDown(finger[next++]);
        } else {
            rig.touchMove(finger[next++]);
        }
    });
    if (rig.engine().scenes().currentScene() != onestroke::GameScene::kName) state.SkipWithError("the game scene was left");
}
BENCHMARK(strokeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame of the level select while a finger drags its pages to and fro.
void levelSelectDrag(benchmark::State& state) {
    SceneRig rig;
    openScene(rig, onestroke::LevelMenuScene::kName);
    const engine::Vec2 start{240.f, 420.f};
    rig.touchDown(start);
    rig.frames(1);
    int frame = 0;
    timeFrames(state, rig, [&] {
        // 40 frames one way, 40 back, up to 160 pixels from where it started.
        const int phase = frame++ % 80;
        const float offset = 4.f * static_cast<float>(phase < 40 ? phase : 80 - phase);
        rig.touchMove({start.x - offset, start.y});
    });
}
BENCHMARK(levelSelectDrag)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame that builds a scene and draws it first, from the main menu of a
// freshly started game (its texts not rendered yet), as a player reaches it;
// the game scene on the largest board.
void buildScene(benchmark::State& state, const char* scene) {
    const int largest = SceneRig::largestLevel().index;
    double total = 0, emptyTotal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<SceneRig>();
        rig->open(onestroke::GameScenes::kBoot);
        emptyTotal += rig->emptyFrameSeconds();
        if (std::string_view(scene) == onestroke::GameScene::kName) onestroke::GameData::getInstance().cLevel = largest;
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
BENCHMARK_CAPTURE(buildScene, GameLargestBoard, onestroke::GameScene::kName)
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

// Frames of the real game, each figure beside frames of the bare SDL program
// in the same rounds, both on the renderer the figures are taken on
// (Renderers: OpenGL in a real window; the stroke's second row on the
// software renderer), fixed step. A round is one second of the game's
// frames, timed one by one, and as many bare frames.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/figures/BareServer.h"
#include "bench/figures/Figures.h"
#include "bench/figures/Renderers.h"
#include "bench/figures/SceneRig.h"
#include "common/GameData.h"
#include "scenes/BootScene.h"
#include "scenes/GameScene.h"
#include "scenes/LevelMenuScene.h"
#include "scenes/MainMenuScene.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 60;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Opens `scene` as a player reaches it, the game scene on the largest board.
void openScene(SceneRig& rig, std::string_view scene) {
    rig.open(onestroke::BootScene::kName);
    if (scene == onestroke::GameScene::kName) onestroke::GameData::getInstance().cLevel = SceneRig::largestLevel().index;
    if (scene != onestroke::MainMenuScene::kName) rig.open(scene);
}

// The screen points a finger passes through along the largest level's
// answer, a few pixels a frame; `nodes` of the answer's nodes, from the first.
std::vector<engine::Vec2> answerPath(SceneRig& rig, std::size_t nodes) {
    std::vector<engine::Vec2> corners;
    for (const int node : SceneRig::largestLevel().answer) {
        if (const auto at = rig.pointOf("node_" + std::to_string(node))) corners.push_back(*at);
    }
    corners.resize(std::min(nodes, corners.size()));
    std::vector<engine::Vec2> finger;
    constexpr float kStep = 6.f;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const engine::Vec2 a = corners[i], b = corners[i + 1];
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / kStep));
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            finger.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    if (!corners.empty()) finger.push_back(corners.back());
    return finger;
}

void tap(SceneRig& rig, std::string_view object) {
    if (const auto at = rig.pointOf(object)) {
        rig.touchDown(*at);
        rig.frames(1);
        rig.touchUp(*at);
        rig.frames(1);
    }
}

// Rounds of `kFrames` game frames, `before` queueing each one's input
// (untimed), against as many bare frames.
void frameRounds(benchmark::State& state, const std::string& what, SceneRig& rig, const std::function<void()>& before) {
    if (rig.renderer() != Renderers::current()) {
        state.SkipWithError(("the game paints with SDL's " + rig.renderer() + " renderer, not " + Renderers::current()).c_str());
        return;
    }
    BareServer bare;
    std::vector<Round> rounds;
    for (auto _ : state) {
        const auto game = [&] {
            double total = 0;
            for (int i = 0; i < kFrames; ++i) {
                before();
                const auto start = Clock::now();
                rig.engine().runFrame();
                total += since(start);
            }
            return total / kFrames;
        };
        const Round round = alternate(static_cast<int>(rounds.size()), game, [&] { return bare.frameSeconds(kFrames).value_or(0); });
        if (round.bare <= 0) {
            state.SkipWithError("the bare program does not answer");
            return;
        }
        state.SetIterationTime(round.game);
        rounds.push_back(round);
    }
    Figures::record(state, what, Unit::Milliseconds, rounds);
}

void idle(benchmark::State& state, const char* what, const char* scene) {
    SceneRig rig;
    openScene(rig, scene);
    frameRounds(state, what, rig, [] {});
}
BENCHMARK_CAPTURE(idle, MainMenu, "idle main menu", onestroke::MainMenuScene::kName)->Apply(Figures::asRounds);
BENCHMARK_CAPTURE(idle, LevelSelect, "idle level select, first page", onestroke::LevelMenuScene::kName)->Apply(Figures::asRounds);
BENCHMARK_CAPTURE(idle, GameLargestBoard, "idle game scene, largest board", onestroke::GameScene::kName)->Apply(Figures::asRounds);

void idleHintPanel(benchmark::State& state) {
    SceneRig rig;
    openScene(rig, onestroke::GameScene::kName);
    tap(rig, "btnTip");
    rig.frames(90);
    frameRounds(state, "idle hint panel, largest board", rig, [] {});
}
BENCHMARK(idleHintPanel)->Apply(Figures::asRounds);

void idleWinPanel(benchmark::State& state) {
    SceneRig rig;
    openScene(rig, onestroke::GameScene::kName);
    const auto finger = answerPath(rig, SceneRig::largestLevel().answer.size());
    for (std::size_t i = 0; i < finger.size(); ++i) {
        if (i == 0) {
            rig.touchDown(finger[i]);
        } else {
            rig.touchMove(finger[i]);
        }
        rig.frames(1);
    }
    rig.touchUp(finger.back());
    rig.frames(150);
    if (!onestroke::GameData::getInstance().isWin) {
        state.SkipWithError("the largest level was not won");
        return;
    }
    frameRounds(state, "idle win panel, largest board", rig, [] {});
}
BENCHMARK(idleWinPanel)->Apply(Figures::asRounds);

// The finger goes along the answer and lifts before the last node, then
// Retry gives a fresh board and it starts again: without Retry the next
// tries go on from the links already drawn and in the end win the level,
// and the rounds would time the win's confetti.
void strokeRounds(benchmark::State& state, const std::string& what) {
    SceneRig rig;
    openScene(rig, onestroke::GameScene::kName);
    const auto finger = answerPath(rig, SceneRig::largestLevel().answer.size() - 1);
    if (finger.size() < 3) {
        state.SkipWithError("the largest board's nodes are not on screen");
        return;
    }
    std::size_t next = 0;
    frameRounds(state, what, rig, [&] {
        if (next == finger.size()) {
            rig.touchUp(finger.back());
            rig.frames(30);
            tap(rig, "btnRetryB");
            rig.frames(30);
            next = 0;
        }
        if (next == 0) {
            rig.touchDown(finger[next++]);
        } else {
            rig.touchMove(finger[next++]);
        }
    });
    if (rig.engine().scenes().currentScene() != onestroke::GameScene::kName) state.SkipWithError("the game scene was left");
    if (onestroke::GameData::getInstance().isWin) state.SkipWithError("the level was won: the rounds timed its win");
}
void stroke(benchmark::State& state) { strokeRounds(state, "stroke being drawn on the largest level"); }
BENCHMARK(stroke)->Apply(Figures::asRounds);

// A machine without a GPU: a frame of play must stay well inside a 60 Hz
// frame there too.
void strokeOnSoftware(benchmark::State& state) {
    SoftwareRenderer software;
    strokeRounds(state, "stroke being drawn on the largest level, software renderer (dummy driver)");
}
BENCHMARK(strokeOnSoftware)->Apply(Figures::asRounds);

// 40 frames one way, 40 back, up to 160 pixels from where the finger started.
void levelSelectDrag(benchmark::State& state) {
    SceneRig rig;
    openScene(rig, onestroke::LevelMenuScene::kName);
    const engine::Vec2 start{240.f, 420.f};
    rig.touchDown(start);
    rig.frames(1);
    int frame = 0;
    frameRounds(state, "level select while its pages are dragged", rig, [&] {
        const int phase = frame++ % 80;
        const float offset = 4.f * static_cast<float>(phase < 40 ? phase : 80 - phase);
        rig.touchMove({start.x - offset, start.y});
    });
}
BENCHMARK(levelSelectDrag)->Apply(Figures::asRounds);

// The one frame that builds a scene and paints it first, reached from the
// main menu of a freshly started game (its texts not rendered yet).
void build(benchmark::State& state, const char* what, const char* scene) {
    BareServer bare;
    std::vector<Round> rounds;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<SceneRig>();
        rig->open(onestroke::BootScene::kName);
        if (std::string_view(scene) == onestroke::GameScene::kName) {
            onestroke::GameData::getInstance().cLevel = SceneRig::largestLevel().index;
        }
        rig->engine().scenes().loadScene(scene);
        if (rig->renderer() != Renderers::current()) {
            state.SkipWithError(("the game paints with SDL's " + rig->renderer() + " renderer, not " + Renderers::current()).c_str());
            state.ResumeTiming();
            return;
        }
        state.ResumeTiming();
        const Round round = alternate(
            static_cast<int>(rounds.size()),
            [&] {
                const auto start = Clock::now();
                rig->engine().runFrame();
                return since(start);
            },
            [&] { return bare.frameSeconds(kFrames).value_or(0); });
        state.SetIterationTime(round.game);
        rounds.push_back(round);
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
    Figures::record(state, what, Unit::Milliseconds, rounds);
}
BENCHMARK_CAPTURE(build, LevelSelect, "building the level select (first visit), one frame", onestroke::LevelMenuScene::kName)->Apply(Figures::asRounds);
BENCHMARK_CAPTURE(build, LargestBoard, "building the largest board, one frame", onestroke::GameScene::kName)->Apply(Figures::asRounds);

}  // namespace
}  // namespace bench

// The engine's hot paths at the sizes the game reaches: a level select of 260
// cloned buttons, name look-ups in a full scene, the stroke input's ray every
// frame, and a whole frame of a busy scene.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CircleCollider.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/NullBackend.h"
#include "engine/Preferences.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

namespace {

using namespace engine;

struct Headless {
    // A fixed step of 1/60 s keeps simulated time per frame independent of how long the machine
    // takes to run one.
    Headless() { engine.time().setFixedStep(1.0 / 60.0); }
    NullBackend backend;
    Preferences prefs;
    Resources resources{""};
    // Must stay the last member: it takes the three above as constructor arguments, so they are
    // built before it and destroyed after it.
    Engine engine{backend, prefs, resources};
};

// A level button: 12 objects (button, label, three stars, lock, and a
// decorated frame of six pieces).
SceneObject& buildButtonTemplate(Engine& engine, SceneObject& parent) {
    SceneObject& button = engine.createObject("levelButton", &parent);
    button.addComponent<RectTransform>();
    button.addComponent<Image>();
    SceneObject& label = engine.createObject("label", &button);
    label.addComponent<RectTransform>();
    label.addComponent<Text>().setText("1");
    for (const char* name : {"star1", "star2", "star3", "lock"}) {
        SceneObject& part = engine.createObject(name, &button);
        part.addComponent<RectTransform>();
        part.addComponent<Image>();
    }
    SceneObject& frame = engine.createObject("frame", &button);
    // The frame object carries no Image and counts as the sixth piece, which makes 1 + 1 + 4 + 1 +
    // 5 = 12 objects.
    for (int i = 0; i < 5; ++i) {
        engine.createObject("piece" + std::to_string(i), &frame).addComponent<Image>();
    }
    // The template stays switched off; the clone benchmark calls setActive(true) on each copy
    // instead, inside the timed part.
    button.setActive(false);
    return button;
}

void BM_Clone260ButtonsUnderOneParent(benchmark::State& state) {
    Headless h;
    SceneObject& canvas = h.engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& button = buildButtonTemplate(h.engine, canvas);
    for (auto _ : state) {
        state.PauseTiming();
        // A new page for each iteration, made with the clock stopped, so that cloning starts under
        // an empty parent.
        SceneObject& page = h.engine.createObject("page", &canvas);
        state.ResumeTiming();
        for (int i = 0; i < 260; ++i) {
            SceneObject& copy = h.engine.clone(button, &page);
            copy.setActive(true);
        }
        state.PauseTiming();
        // Without this, 260 copies of 12 objects, 3,120 in all, would pile up with each iteration
        // and later ones would run in a bigger scene. The frame after it is untimed too.
        h.engine.destroyImmediate(page);
        h.engine.runFrame();
        state.ResumeTiming();
    }
    // Counts buttons, not objects, so the reported rate is clones per second.
    state.SetItemsProcessed(state.iterations() * 260);
}
BENCHMARK(BM_Clone260ButtonsUnderOneParent)->Unit(benchmark::kMicrosecond);

// 200 roots of 10 objects each; the name looked for is the very last one.
void fillScene(Engine& engine, int roots, int perRoot) {
    for (int r = 0; r < roots; ++r) {
        SceneObject& root = engine.createObject("group_" + std::to_string(r));
        // Starts at 1 because the root is one of the `perRoot` objects: 200 roots of 10 give 200 +
        // 1,800 = 2,000.
        for (int c = 1; c < perRoot; ++c) {
            engine.createObject("item_" + std::to_string(r) + "_" + std::to_string(c), &root);
        }
    }
}

void BM_FindIn2000ObjectScene(benchmark::State& state) {
    Headless h;
    fillScene(h.engine, 200, 10);
    // The last name fillScene makes for 200 by 10: root 199, item 9. Change it together with those
    // sizes.
    const std::string last = "item_199_9";
    for (auto _ : state) {
        benchmark::DoNotOptimize(h.engine.find(last));
    }
}
BENCHMARK(BM_FindIn2000ObjectScene);

// A board of 100 nodes seen by the game's camera.
struct HundredNodes {
    Headless h;
    const Camera* camera = nullptr;
    HundredNodes() {
        SceneObject& eye = h.engine.createObject("gameCam");
        eye.setPosition({0.f, 0.f, -10.f});
        camera = &eye.addComponent<Camera>();
        for (int i = 0; i < 100; ++i) {
            SceneObject& node = h.engine.createObject("node_" + std::to_string(i + 1));
            node.setPosition({static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f, 0.f});
            node.addComponent<CircleCollider>().setRadius(0.8f);
        }
    }
};

void BM_RaycastAllOver100Colliders(benchmark::State& state) {
    HundredNodes board;
    const Ray ray = board.camera->screenPointToRay({240.f, 400.f});
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.h.engine.physics().raycastAll(ray));
    }
}
BENCHMARK(BM_RaycastAllOver100Colliders);

// What a moving finger costs a frame: its way since the last frame swept
// against every node, a quick stretch across a third of the board.
void BM_SweepAllOver100Colliders(benchmark::State& state) {
    HundredNodes board;
    const Ray from = board.camera->screenPointToRay({160.f, 380.f});
    const Ray to = board.camera->screenPointToRay({320.f, 420.f});
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.h.engine.physics().sweepAll(from, to));
    }
}
BENCHMARK(BM_SweepAllOver100Colliders);

// A board-like scene: 2,000 objects, a sprite on every other one, a canvas
// of labels, and 50 colour tweens running all the time.
void BM_FrameOf2000ObjectsWith50Tweens(benchmark::State& state) {
    Headless h;
    h.engine.createObject("gameCam").addComponent<Camera>();
    fillScene(h.engine, 180, 10);
    for (SceneObject* object : h.engine.objects()) {
        if (object->name().back() % 2 == 0) {
            object->addComponent<Sprite>();
        }
    }
    SceneObject& canvas = h.engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    for (int i = 0; i < 199; ++i) {
        SceneObject& label = h.engine.createObject("lb_" + std::to_string(i), &canvas);
        label.addComponent<RectTransform>();
        label.addComponent<Text>().setText(std::to_string(i));
    }
    std::vector<SceneObject*> objects = h.engine.objects();
    // The tweens are a component's, as the game's are.
    struct Tweener : Component {};
    auto& tweener = h.engine.createObject("tweener").addComponent<Tweener>();
    for (int i = 0; i < 50; ++i) {
        SceneObject& host = *objects[static_cast<std::size_t>(i * 37)];
        tweener.tweens().color(host, Color{}, Color{0.f, 1.f, 0.f, 1.f}, TweenSettings(1e9f, Clock::Scaled),
                               [](Color) {});
    }
    h.engine.runFrame();
    for (auto _ : state) {
        h.engine.runFrame();
    }
    state.counters["objects"] = static_cast<double>(h.engine.objects().size());
    state.counters["tweens"] = static_cast<double>(h.engine.tweens().count());
}
BENCHMARK(BM_FrameOf2000ObjectsWith50Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

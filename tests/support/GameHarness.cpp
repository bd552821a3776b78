/*
 * Builds a whole game on the null backend and steps it frame by frame, so a test can act as the
 * player. Construction clears the process-wide records, binds the phone services and the game
 * manager to this engine, and then registers the scenes; destruction takes the binding away again.
 * Each input call injects its event and then runs a frame through frames(), where pending service
 * answers and the test's own check get their turn. Because the records are process-wide, two
 * harnesses must live one after the other, not side by side.
 */
#include "support/GameHarness.h"

#include <cmath>

#include <gtest/gtest.h>

#include "common/GameData.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "monetization/Phone.h"
#include "platform/SocialRouter.h"
#include "puzzle/Const.h"
#include "scenes/SceneRegistry.h"
#include "services/GameManager.h"
#include "services/musicScript.h"

namespace onestroke::testing {

namespace {

// The changes are assigned after the file and the platform, so they act on top of both. A failed
// load or assignment is recorded as a non-fatal failure, because the function must still return
// settings for the constructor to go on.
platform::Settings committedSettings(const std::string& runningPlatform, const std::vector<std::string>& changes) {
    platform::Settings settings;
    if (auto error = settings.loadFile(std::string(ONESTROKE_SOURCE_ASSETS) + "/settings.json")) {
        ADD_FAILURE() << *error;
    }
    if (auto error = settings.assign("platform=" + runningPlatform)) ADD_FAILURE() << *error;
    for (const std::string& change : changes) {
        if (auto error = settings.assign(change)) ADD_FAILURE() << *error;
    }
    return settings;
}

}  // namespace

GameHarness::GameHarness(std::string runningPlatform, const std::vector<std::string>& settings)
    : GameHarness(std::move(runningPlatform), settings, ONESTROKE_SOURCE_ASSETS) {}

// `assetsDir` feeds only the resources; the settings still come from the committed assets.
// `runningPlatform` is read while the members are built and may be moved from only in the body.
GameHarness::GameHarness(std::string runningPlatform, const std::vector<std::string>& settings,
                         const std::filesystem::path& assetsDir)
    : resources_(assetsDir),
      settings_(committedSettings(runningPlatform, settings)),
      device_(settings_, {}),
      engine_(backend_, prefs_, resources_) {
    engine::Log::setStderr(false);
    engine::MainThread::drain();  // answers meant for an earlier game
    GameData::resetInstance();
    GameManager::resetInstance();
    musicScript::loaded = false;
    Const::appid = settings_.getInt("appid");
    device_.attach(engine_);
    Phone::bind(device_.services());
    GameManager::bind(engine_, device_.social(), std::move(runningPlatform));
    engine_.time().setFixedStep(kStep);
    SceneRegistry::registerAll(engine_.scenes(), settings_);
}

// The body runs before the members are destroyed, so the game manager lets go of the engine and
// the social service while both still exist.
GameHarness::~GameHarness() {
    GameManager::unbind();
    GameManager::resetInstance();
    engine::MainThread::drain();
}

void GameHarness::open(std::string_view scene) {
    engine_.scenes().loadScene(scene);
    frames(1);
}

void GameHarness::frames(int count) {
    for (int i = 0; i < count; ++i) {
        device_.waitIdle();
        engine_.runFrame();
        if (afterEachFrame_) afterEachFrame_();
    }
}

// The small subtraction keeps a quotient that rounding left a hair above a whole number from
// costing an extra frame: 0.5 s gives 30 frames, 0.51 s gives 30.6 and so 31.
void GameHarness::wait(double seconds) { frames(static_cast<int>(std::ceil(seconds / kStep - 1e-9))); }

// Press and release fall in separate frames, both at the point found before the press, even if the
// object moves in between. On false nothing was injected and no frame ran.
bool GameHarness::tap(std::string_view name) {
    engine::SceneObject* object = engine_.find(name);
    if (!object) return false;
    std::optional<engine::Vec2> at = engine_.screenPointOf(*object);
    if (!at) return false;
    engine::InputEvent press;
    press.type = engine::InputEvent::Type::MouseDown;
    press.position = *at;
    engine_.injectEvent(press);
    frames(1);
    press.type = engine::InputEvent::Type::MouseUp;
    engine_.injectEvent(press);
    frames(1);
    return true;
}

namespace {
engine::InputEvent touchEvent(engine::InputEvent::Type type, engine::Vec2 at, long long finger) {
    engine::InputEvent event;
    event.type = type;
    event.position = at;
    event.fingerId = finger;
    return event;
}
}  // namespace

void GameHarness::touchDown(engine::Vec2 at, long long finger) {
    engine_.injectEvent(touchEvent(engine::InputEvent::Type::TouchDown, at, finger));
    frames(1);
}

void GameHarness::touchMove(engine::Vec2 at, long long finger) {
    engine_.injectEvent(touchEvent(engine::InputEvent::Type::TouchMove, at, finger));
    frames(1);
}

void GameHarness::touchUp(engine::Vec2 at, long long finger) {
    engine_.injectEvent(touchEvent(engine::InputEvent::Type::TouchUp, at, finger));
    frames(1);
}

void GameHarness::touchCancel(engine::Vec2 at, long long finger) {
    engine_.injectEvent(touchEvent(engine::InputEvent::Type::TouchCancel, at, finger));
    frames(1);
}

// With 4 steps the finger moves to 1/4, 2/4, 3/4 and 4/4 of the way, six frames in all with press
// and lift. With 0 steps it lifts at `to` without a move.
void GameHarness::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchUp(to);
}

std::optional<engine::Vec2> GameHarness::pointOf(std::string_view name) const {
    engine::SceneObject* object = engine_.find(name);
    return object ? engine_.screenPointOf(*object) : std::nullopt;
}

void GameHarness::key(std::string name) {
    engine::InputEvent event;
    event.type = engine::InputEvent::Type::Key;
    event.key = std::move(name);
    engine_.injectEvent(std::move(event));
    frames(1);
}

}  // namespace onestroke::testing

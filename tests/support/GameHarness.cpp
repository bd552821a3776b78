#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "platform/SocialRouter.h"
#include "puzzle/GameData.h"
#include "scenes/GameScenes.h"
#include "services/GameManager.h"
#include "services/musicScript.h"

namespace onestroke::testing {

namespace {

platform::Settings committedSettings(const std::vector<std::string>& changes) {
    platform::Settings settings;
    if (auto error = settings.loadFile(std::string(ONESTROKE_SOURCE_ASSETS) + "/settings.json")) {
        ADD_FAILURE() << *error;
    }
    for (const std::string& change : changes) {
        if (auto error = settings.assign(change)) ADD_FAILURE() << *error;
    }
    return settings;
}

}  // namespace

GameHarness::GameHarness(std::string runningPlatform, const std::vector<std::string>& settings)
    : resources_(ONESTROKE_SOURCE_ASSETS),
      settings_(committedSettings(settings)),
      device_(settings_, {}),
      engine_(backend_, prefs_, resources_) {
    engine::Log::setStderr(false);
    engine::MainThread::drain();  // answers meant for an earlier game
    GameData::resetInstance();
    GameManager::resetInstance();
    musicScript::loaded = false;
    device_.attach(engine_);
    GameManager::bind(engine_, device_.social(), std::move(runningPlatform));
    engine_.time().setFixedStep(kStep);
    GameScenes::registerAll(engine_.scenes());
}

GameHarness::~GameHarness() {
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
    }
}

void GameHarness::wait(double seconds) { frames(static_cast<int>(std::ceil(seconds / kStep - 1e-9))); }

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

void GameHarness::key(std::string name) {
    engine::InputEvent event;
    event.type = engine::InputEvent::Type::Key;
    event.key = std::move(name);
    engine_.injectEvent(std::move(event));
    frames(1);
}

}  // namespace onestroke::testing

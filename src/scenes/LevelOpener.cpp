#include "scenes/LevelOpener.h"

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"

namespace onestroke {

void LevelOpener::schedule(engine::Engine& engine, int levelIndex) {
    engine::SceneObject& object = engine.createObject("LevelOpener");
    object.addComponent<LevelOpener>(levelIndex);
    engine.dontDestroyOnLoad(object);
}

// The boot scene asks for the main menu twice, once at once and once in the
// background; the level opens after the second has landed, or it would be
// replaced.
void LevelOpener::update() {
    engine().wakeWithin(0.0);  // it counts frames
    if (scenes().currentScene() != MainMenuScene::kName) return;
    if (time().frameCount() <= engine::SceneManager::kAsyncFrames + 1) return;
    GameData::getInstance().cLevel = levelIndex_;
    engine::Log::info("opening level " + std::to_string(levelIndex_ + 1));
    scenes().loadScene(GameScene::kName);
    engine().destroy(sceneObject());
}

void LevelOpener::describe(nlohmann::json& out) const { out["level"] = levelIndex_; }

}  // namespace onestroke

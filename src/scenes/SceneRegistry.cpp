#include "scenes/SceneRegistry.h"

#include "scenes/BootScene.h"
#include "scenes/GameScene.h"
#include "scenes/LevelMenuScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ServiceManagerObject.h"

namespace onestroke {

namespace {

// Every scene holds "serviceManager", first, so the scene's own objects can
// count on it; the first of the run survives and later copies leave at once.
engine::SceneManager::Builder withServices(const platform::Settings& settings, engine::SceneManager::Builder build) {
    return [&settings, build = std::move(build)](engine::Engine& engine) {
        ServiceManagerObject::build(engine, settings);
        build(engine);
    };
}

}  // namespace

void SceneRegistry::registerAll(engine::SceneManager& scenes, const platform::Settings& settings) {
    scenes.registerScene(BootScene::kName, withServices(settings, BootScene::build));
    scenes.registerScene(MainMenuScene::kName, withServices(settings, [&settings](engine::Engine& engine) {
                             MainMenuScene::build(engine, settings);
                         }));
    scenes.registerScene(LevelMenuScene::kName, withServices(settings, LevelMenuScene::build));
    scenes.registerScene(GameScene::kName, withServices(settings, [&settings](engine::Engine& engine) {
                             GameScene::build(engine, settings);
                         }));
}

}  // namespace onestroke

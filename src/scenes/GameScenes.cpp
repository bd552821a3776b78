/*
 * Pairs scene names with builder functions, so that loading a name runs the matching builder.
 */
#include "scenes/GameScenes.h"

#include "scenes/GameScene.h"
#include "scenes/LevelMenuScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StartScene.h"

namespace onestroke {

void GameScenes::registerAll(engine::SceneManager& scenes, const platform::Settings& settings) {
    scenes.registerScene(kBoot, StartScene::build);
    // The lambda keeps a reference, so the settings must outlive the scene manager's builders.
    scenes.registerScene(MainMenuScene::kName,
                         [&settings](engine::Engine& engine) { MainMenuScene::build(engine, settings); });
    scenes.registerScene(LevelMenuScene::kName, LevelMenuScene::build);
    scenes.registerScene(GameScene::kName, GameScene::build);
}

}  // namespace onestroke

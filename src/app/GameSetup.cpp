#include "app/GameSetup.h"

#include "scenes/BootScene.h"

namespace app {

GameSetup GameSetup::forGame(const platform::Settings& /*settings*/) {
    GameSetup setup;
    setup.scenes.emplace_back(BootScene::kName, BootScene::build);
    setup.firstScene = BootScene::kName;
    return setup;
}

}  // namespace app

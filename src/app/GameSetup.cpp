#include "app/GameSetup.h"

#include "app/Autoplay.h"
#include "common/GameData.h"
#include "monetization/Phone.h"
#include "platform/SocialRouter.h"
#include "puzzle/Const.h"
#include "scenes/BootScene.h"
#include "scenes/LevelOpener.h"
#include "scenes/SceneRegistry.h"
#include "services/GameManager.h"

namespace app {

GameSetup GameSetup::forGame(const platform::Settings& settings, const std::filesystem::path& dataDir) {
    GameSetup setup;
    setup.device = std::make_shared<platform::LocalDevice>(settings, dataDir);
    setup.install = [&settings, device = setup.device](engine::Engine& engine) {
        onestroke::Const::appid = settings.getInt("appid");
        device->attach(engine);
        onestroke::Phone::bind(device->services());
        onestroke::GameManager::bind(engine, device->social(), settings.getString("platform"));
        onestroke::SceneRegistry::registerAll(engine.scenes(), settings);
    };
    setup.uninstall = [] { onestroke::GameManager::unbind(); };
    setup.firstScene = onestroke::BootScene::kName;
    setup.gameData = [] { return onestroke::GameData::getInstance().toJson(); };
    setup.openLevel = onestroke::LevelOpener::schedule;
    setup.autoplay = [](engine::Engine& engine, ScriptRunner& runner, int levels,
                        std::optional<unsigned> seed) -> std::unique_ptr<Player> {
        return std::make_unique<Autoplay>(engine, runner, seed, levels);
    };
    return setup;
}

}  // namespace app

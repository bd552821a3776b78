/*
 * Packs the game's wiring into callbacks that the program runs later; no engine is touched until
 * install is called with one. Install first gives the online services, if the device has them, the
 * level digest and a reader for the win records. It then attaches the device, binds Phone and
 * GameManager to the device's services, and registers the scenes. Uninstall unbinds GameManager.
 */
#include "app/GameSetup.h"

#include "app/Autoplay.h"
#include "engine/Resources.h"
#include "common/GameData.h"
#include "monetization/Phone.h"
#include "platform/OnlineGameServices.h"
#include "platform/SocialRouter.h"
#include "puzzle/Const.h"
#include "puzzle/Datas.h"
#include "puzzle/WinRecord.h"
#include "rules/Sha256.h"
#include "scenes/BootScene.h"
#include "scenes/LevelOpener.h"
#include "scenes/SceneRegistry.h"
#include "services/GameManager.h"

namespace app {

GameSetup GameSetup::forGame(const platform::Settings& settings, const std::filesystem::path& dataDir) {
    GameSetup setup;
    setup.device = std::make_shared<platform::LocalDevice>(settings, dataDir);
    // Settings are captured by reference and must outlive the callback; the device is captured as
    // a shared pointer, which keeps it alive.
    setup.install = [&settings, device = setup.device](engine::Engine& engine) {
        onestroke::Const::appid = settings.getInt("appid");
        if (platform::OnlineGameServices* online = device->onlineServices()) {
            // The server checks each result against its own copy of the level
            // file: the digest names the bytes this game plays on.
            const auto levels = engine.resources().loadText(onestroke::Datas::kResource);
            // The records are read anew on each call, through an engine that must still exist
            // then.
            online->setGame({levels ? rules::Sha256::hex(*levels) : std::string(),
                             [&engine] { return onestroke::WinRecord::readAll(engine.prefs()); }});
        }
        device->attach(engine);
        onestroke::Phone::bind(device->services());
        onestroke::GameManager::bind(engine, device->social(), settings.getString("platform"));
        onestroke::SceneRegistry::registerAll(engine.scenes(), settings);
    };
    setup.uninstall = [] { onestroke::GameManager::unbind(); };
    setup.firstScene = onestroke::BootScene::kName;
    setup.gameData = [] { return onestroke::GameData::getInstance().toJson(); };
    setup.openLevel = onestroke::LevelOpener::schedule;
    // The callback takes levels before seed, while Autoplay takes seed before levels.
    setup.autoplay = [](engine::Engine& engine, ScriptRunner& runner, int levels,
                        std::optional<unsigned> seed) -> std::unique_ptr<Player> {
        return std::make_unique<Autoplay>(engine, runner, seed, levels);
    };
    return setup;
}

}  // namespace app

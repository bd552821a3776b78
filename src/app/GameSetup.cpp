#include "app/GameSetup.h"

#include "app/Autoplay.h"
#include "platform/LocalSocialApi.h"
#include "puzzle/GameData.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelOpener.h"
#include "services/GameManager.h"

namespace app {

GameSetup GameSetup::forGame(const platform::Settings& settings) {
    GameSetup setup;
    setup.social = std::make_shared<platform::LocalSocialApi>();
    setup.install = [&settings, social = setup.social](engine::Engine& engine) {
        onestroke::GameManager::bind(engine, *social, settings.getString("platform"));
        onestroke::GameScenes::registerAll(engine.scenes(), settings);
    };
    setup.firstScene = onestroke::GameScenes::kBoot;
    setup.gameData = [] { return onestroke::GameData::getInstance().toJson(); };
    setup.openLevel = onestroke::LevelOpener::schedule;
    setup.autoplay = [](engine::Engine& engine, ScriptRunner& runner, int levels, std::optional<unsigned> seed) {
        return Autoplay(engine, runner, seed).run(levels);
    };
    return setup;
}

}  // namespace app

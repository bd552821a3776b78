#include "menus/LevelMenu.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/Text.h"
#include "puzzle/GameData.h"
#include "services/GameManager.h"
#include "services/Localization.h"

namespace onestroke {

void LevelMenu::start() {
    GameManager::getInstance().init();
    GameData::getInstance().resetData(prefs());
    if (Localization* localization = Localization::Instance(engine())) {
        localization->SetLanguage(GameData::GetSystemLaguage());
    }
    fadeOut();
    Localization::SetCaption(engine(), "confirm", "continue");
}

void LevelMenu::clickLevel(engine::Button& tbtn) {
    if (!isMoving) {
        int number = 0;
        if (auto* label = tbtn.sceneObject().getComponentInChildren<engine::Text>(true)) {
            const std::string& text = label->text();
            std::from_chars(text.data(), text.data() + text.size(), number);
        }
        GameData::getInstance().cLevel = number - 1;
        fadeIn("Game");
    }
    GameManager::getInstance().playSfx("click");
}

void LevelMenu::continueLevel() {
    GameData& data = GameData::getInstance();
    data.cLevel = data.levelPassed < GameData::totalLevel ? data.levelPassed : GameData::totalLevel - 1;
    fadeIn("Game");
    GameManager::getInstance().playSfx("click");
}

void LevelMenu::backMain() {
    GameManager::getInstance().playSfx("click");
    fadeIn("MainMenu");
}

void LevelMenu::loadGameScene() { scenes().loadScene("Game"); }

void LevelMenu::loadMainScene() { scenes().loadScene("MainMenu"); }

}  // namespace onestroke

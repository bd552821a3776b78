#include "menus/PanelMain.h"

#include "engine/Engine.h"
#include "puzzle/GameData.h"
#include "services/GameManager.h"
#include "services/Localization.h"

namespace onestroke {

void PanelMain::start() {
    GameManager::getInstance().init();
    GameData::getInstance().cLevel = -1;
    fadeOut();
    Localization::SetCaption(engine(), "btnStart", "btnStart");
    Localization::SetCaption(engine(), "btnMore", "btnMore");
}

void PanelMain::OnClick(engine::SceneObject& g) {
    if (g.name() == "btnStart") {
        GameManager::getInstance().playSfx("click");
        fadeIn("LevelMenu");
    }
}

}  // namespace onestroke

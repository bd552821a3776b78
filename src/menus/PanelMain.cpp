#include "menus/PanelMain.h"

#include "engine/Engine.h"
#include "engine/Text.h"
#include "puzzle/GameData.h"
#include "services/GameManager.h"
#include "services/Localization.h"

namespace onestroke {

namespace {
void setCaption(engine::Engine& engine, std::string_view objectName, std::string_view key) {
    if (engine::SceneObject* object = engine.find(objectName)) {
        if (auto* text = object->getComponentInChildren<engine::Text>()) text->setText(Localization::Get(engine, key));
    }
}
}  // namespace

void PanelMain::start() {
    GameManager::getInstance().init();
    GameData::getInstance().cLevel = -1;
    fadeOut();
    setCaption(engine(), "btnStart", "btnStart");
    setCaption(engine(), "btnMore", "btnMore");
}

void PanelMain::OnClick(engine::SceneObject& g) {
    if (g.name() == "btnStart") {
        GameManager::getInstance().playSfx("click");
        fadeIn("LevelMenu");
    }
}

}  // namespace onestroke

#include "puzzle/MainScript.h"

#include "engine/Engine.h"
#include "puzzle/GameData.h"
#include "services/GameManager.h"

namespace onestroke {

void MainScript::start() {
    GameData& data = GameData::getInstance();
    data.resetData(prefs());
    data.main = this;
    fadeOut();
}

void MainScript::buttonHandler(engine::SceneObject& control) {
    GameManager::getInstance().playSfx("click");
    if (control.name() == "btnMain") {
        fadeIn("MainMenu");
    } else if (control.name() == "btnMenu") {
        fadeIn("LevelMenu");
    }
}

void MainScript::hideParticle() {
    if (engine::SceneObject* particle = engine().find("particle")) particle->setActive(false);
}

void MainScript::loadMainScene() {
    hideParticle();
    scenes().loadScene("MainMenu");
}

void MainScript::loadLevelScene() {
    hideParticle();
    scenes().loadScene("LevelMenu");
}

}  // namespace onestroke

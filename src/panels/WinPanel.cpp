/*
 * Runs the end-of-level panel through one toggle that slides it in or out according to its current
 * state. Continue moves the level number on while the panel is leaving; the scene reloads only
 * when that slide completes, so the new number is in place by then.
 */
#include "panels/WinPanel.h"

#include <string>

#include "common/GameData.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "services/GameManager.h"

namespace onestroke {

void WinPanel::start() {
    setCaption("txtComplete", "levelComplete");
    setCaption("btnRetry", "btnRetry");
    setCaption("btnConti", "continue");
}

void WinPanel::showHidePanel(int nStarGet) {
    if (!canShow) return;
    if (isShowed) {
        slideOut();
        canShow = false;
        return;
    }
    slideIn();
    setButtonInteractable("btnRetryB", false);
    canShow = false;
    showStars(nStarGet);
}

void WinPanel::showStars(int nStarGet) {
    const std::string name = "star" + std::to_string(nStarGet);
    engine::SceneObject* picture = sceneObject().findChild(name);
    engine::Image* image = picture ? picture->getComponent<engine::Image>() : nullptr;
    if (!image) {
        engine::Log::warn("PanelWin has no star picture \"" + name + "\"");
        return;
    }
    image->setEnabled(true);
}

void WinPanel::OnHideCompleted() {
    isShowed = false;
    canShow = true;
    if (GameData::getInstance().isWin) scenes().loadScene(kGameScene);
}

void WinPanel::OnContinueEventHandler() {
    if (!takesAnswer()) return;
    GameManager::getInstance().playSfx("click");
    // takesAnswer has just held, so this slides the panel out and no picture is looked up for the
    // 0.
    showHidePanel(0);
    GameData& data = GameData::getInstance();
    // The last level wraps to the first: with a totalLevel of 100, level 98 leads to 99 and 99 to
    // 0.
    data.cLevel = data.cLevel < GameData::totalLevel - 1 ? data.cLevel + 1 : 0;
}

void WinPanel::OnRetryEventHandler() {
    GameManager::getInstance().playSfx("click");
    showHidePanel(0);
}

}  // namespace onestroke

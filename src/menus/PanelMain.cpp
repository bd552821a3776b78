#include "menus/PanelMain.h"

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/Backend.h"
#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "puzzle/Const.h"
#include "services/GameManager.h"
#include "services/Localization.h"

namespace onestroke {

// Setting the switches notifies OnToggle only for a switch whose stored state
// differs from its state in the scene: that is how the menu starts the music.
void PanelMain::start() {
    GameManager::getInstance().init();
    GameData& data = GameData::getInstance();
    data.cLevel = -1;
    fadeOut();
    if (toggleMusic) toggleMusic->setIsOn(data.isSoundOn == 1);
    if (toggleSFX) toggleSFX->setIsOn(data.isSfxOn == 1);
    Localization::SetCaption(engine(), "btnStart", "btnStart");
    Localization::SetCaption(engine(), "btnMore", "btnMore");
}

void PanelMain::OnClick(engine::SceneObject& g) {
    const std::string& name = g.name();
    if (name != "btnStart" && name != "btnMore" && name != "btnReview" && name != "btnShop" && name != "btnGC") {
        return;
    }
    GameManager& manager = GameManager::getInstance();
    manager.playSfx("click");
    if (name == "btnStart") {
        fadeIn("LevelMenu");
    } else if (name == "btnMore") {
        if (runningPlatform != kWindowsPhone8) openLink(links.search());
    } else if (name == "btnReview") {
        openLink(links.review(Const::appid));
    } else if (name == "btnShop") {
        if (panelShop) panelShop->setActive(true);
    } else {
        manager.ShowLeaderboard();
    }
}

// The click goes first, so it follows the sound switch as it was before the
// change: silencing effects still clicks, un-silencing them does not.
void PanelMain::OnToggle(engine::Toggle& toggle) {
    const std::string& name = toggle.name();
    GameManager& manager = GameManager::getInstance();
    GameData& data = GameData::getInstance();
    if (name == "ToggleMusic") {
        manager.playSfx("click");
        data.isSoundOn = toggle.isOn() ? 1 : 0;
        if (toggle.isOn()) {
            manager.stopBGMusic();
        } else {
            manager.playMusic("bgmusic", false);
        }
        prefs().setInt("sound", data.isSoundOn);
    } else if (name == "ToggleSfx") {
        manager.playSfx("click");
        data.isSfxOn = toggle.isOn() ? 1 : 0;
        if (toggle.isOn()) manager.stopAllSFX();
        prefs().setInt("sfx", data.isSfxOn);
    }
}

void PanelMain::openLink(const std::optional<std::string>& url) {
    if (url) backend().openUrl(*url);
}

void PanelMain::remapRefs(const engine::CloneMap& map) {
    ScreenFade::remapRefs(map);
    map.remap(toggleMusic);
    map.remap(toggleSFX);
    map.remap(panelShop);
}

void PanelMain::describe(nlohmann::json& out) const {
    ScreenFade::describe(out);
    out["runningPlatform"] = runningPlatform;
}

}  // namespace onestroke

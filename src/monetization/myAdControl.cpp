#include "monetization/myAdControl.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SaturatingAdd.h"
#include "engine/SceneManager.h"
#include "monetization/adUrlControl.h"

namespace onestroke {

void myAdControl::start() {
    // The boot opens the menu twice (at once and in the background); the
    // copy that is replaced a few frames later is never seen, so its start
    // does not count: a prompt opened there would be lost with its counter.
    if (scenes().loadPending()) {
        engine::Log::info("myAdControl: this menu is replaced at once; its start is not counted");
        return;
    }
    if (!prefs().hasKey("myAdCount")) {
        prefs().setInt("myAdCount", 0);
        engine::Log::info("에이디카운트 초기화");
        return;
    }
    adCount = prefs().getInt("myAdCount", 0);
    if (adCount >= 1 && adCount % 3 == 0) adShow();
    prefs().setInt("myAdCount", engine::saturatingAdd(adCount, 1));
    engine::Log::info("에이디카운트 " + std::to_string(adCount));
}

void myAdControl::adShow() {
    if (image_ad.empty()) {
        // The panel has nothing to show without a picture; better no panel
        // than an empty one.
        engine::Log::warn("myAdControl: no promotional picture to show");
        return;
    }
    if (adGroup) adGroup->setActive(true);
    adNum = std::uniform_int_distribution<int>(0, static_cast<int>(image_ad.size()) - 1)(pick_);
    if (image_ad[adNum]) image_ad[adNum]->setActive(true);
}

void myAdControl::goAdUrl() {
    if (adNum >= 0 && adNum < static_cast<int>(image_ad.size()) && image_ad[adNum]) {
        if (auto* link = image_ad[adNum]->getComponent<adUrlControl>()) link->goAd();
    }
    close();
}

void myAdControl::close() {
    if (adGroup) adGroup->setActive(false);
}

void myAdControl::describe(nlohmann::json& out) const {
    out["adNum"] = adNum;
    out["adCount"] = adCount;
}

}  // namespace onestroke

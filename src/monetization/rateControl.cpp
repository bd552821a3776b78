#include "monetization/rateControl.h"

#include <nlohmann/json.hpp>

#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SaturatingAdd.h"
#include "engine/SceneManager.h"
#include "monetization/AndroidStoreLink.h"

namespace onestroke {

void rateControl::start() {
    // The boot opens the menu twice (at once and in the background); the
    // copy that is replaced a few frames later is never seen, so its start
    // does not count: a prompt opened there would be lost with its counter.
    if (scenes().loadPending()) {
        engine::Log::info("rateControl: this menu is replaced at once; its start is not counted");
        return;
    }
    if (prefs().hasKey("rateCheck")) {
        processCount = prefs().getInt("processCount_rate", 0);
        prefs().setInt("processCount_rate", engine::saturatingAdd(processCount, 1));
    } else {
        prefs().setInt("rateCheck", 0);
        prefs().setInt("processCount_rate", 0);
    }
    popUpRate();
}

void rateControl::popUpRate() {
    if (processCount >= 4 && processCount % 5 == 0 && prefs().getInt("rateCheck", 0) == 0) {
        if (window_rate) window_rate->setActive(true);
        prefs().setInt("processCount_rate", 0);
    }
}

void rateControl::goRate() {
    backend().openUrl(AndroidStoreLink::details(storeDetailsLink, ratePackage));
    prefs().setInt("rateCheck", 1);
    closeRate();
}

void rateControl::closeRate() {
    if (window_rate) window_rate->setActive(false);
}

void rateControl::describe(nlohmann::json& out) const { out["processCount"] = processCount; }

}  // namespace onestroke

#include "monetization/rateControl.h"

#include "engine/Backend.h"
#include "engine/Preferences.h"
#include "monetization/AndroidStoreLink.h"

namespace onestroke {

void rateControl::start() {
    if (prefs().hasKey("rateCheck")) {
        processCount = prefs().getInt("processCount_rate", 0);
        prefs().setInt("processCount_rate", processCount + 1);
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

#include "monetization/HintReward.h"

#include "common/GameData.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SaturatingAdd.h"
#include "panels/TipPanel.h"

namespace onestroke {

void HintReward::grant(engine::Engine& engine) {
    engine::SceneObject* panel = engine.find("PanelTip");
    if (TipPanel* tips = panel ? panel->getComponent<TipPanel>() : nullptr; tips && tips->isActiveAndEnabled()) {
        tips->reward_tip();
        return;
    }
    // The player left the game scene while the video played: the hints are
    // still theirs, and the next board loads them from the store.
    engine::Preferences& prefs = engine.prefs();
    const int hints = engine::saturatingAdd(prefs.getInt("tipRemain", 3), kHints);
    prefs.setInt("tipRemain", hints);
    GameData::getInstance().tipRemain = hints;
    engine::Log::info("no hint panel is open; " + std::to_string(kHints) + " hints stored for the next level (" +
                      std::to_string(hints) + " in all)");
}

}  // namespace onestroke

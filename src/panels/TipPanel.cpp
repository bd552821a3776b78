#include "panels/TipPanel.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "common/GameData.h"
#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SaturatingAdd.h"
#include "panels/RewardedVideo.h"
#include "panels/TipClock.h"
#include "puzzle/HintTag.h"
#include "puzzle/MainScript.h"
#include "services/GameManager.h"
#include "services/Localization.h"

namespace onestroke {

void TipPanel::start() {
    if (engine::SceneObject* label = engine().find("lb_notip")) lb_notip = label->getComponentInChildren<engine::Text>();
    canTick = true;
    lastCheck_ = time().unscaledTime();
    setCaption("tipTitle", "askTip");
    setCaption("btnYes", "btnyes");
    setCaption("btnNo", "btnno");
}

void TipPanel::update() {
    developerKeys();
    if (n <= kCheckPeriod - 2 && time().unscaledTime() - lastCheck_ < kCheckSeconds) {
        ++n;
    } else {
        n = 0;
        lastCheck_ = time().unscaledTime();
        refillCheck();
    }
    wakeForNextChange();
}

// While the countdown shows, the next check that changes it is the first one
// after the clock's next whole second; nothing else changes without input.
void TipPanel::wakeForNextChange() {
    if (!canTick || GameData::getInstance().tipRemain > 0) return;
    // A frame a little after that moment is sure to find it come.
    constexpr double kPastTheMoment = 0.002;
    const double nextCheck = lastCheck_ + kCheckSeconds - time().unscaledTime();
    engine().wakeWithin(std::max(nextCheck, TipClock::secondsToNextReading()) + kPastTheMoment);
}

// Hint counts to try things with, on a desktop keyboard, when the build has
// them switched on; a player's game has no such keys. The count never goes
// below zero, where it would reveal answers for free, nor past the top.
void TipPanel::developerKeys() {
    if (!developerKeysOn) return;
    GameData& data = GameData::getInstance();
    if (input().keyDown("1") && data.tipRemain < std::numeric_limits<int>::max()) {
        ++data.tipRemain;
    } else if (input().keyDown("0") && data.tipRemain > 0) {
        --data.tipRemain;
    } else {
        return;
    }
    storeTipRemain(data.tipRemain);
    refreshMain();
    engine::Log::info("팁 추가");
}

void TipPanel::refillCheck() {
    GameData& data = GameData::getInstance();
    if (!canTick || data.tipRemain > 0) return;
    const std::int64_t left = kRefillSeconds - secondsSinceStart();
    int remaining = static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
    if (remaining <= 0) {
        remaining = 0;
        storeTipRemain(kRefillGrant);
        // Copied from one string rather than assigned a literal, which g++ 12
        // at -O3 takes for an overlapping copy.
        const std::string stopped = "0";
        prefs().setString("tipStart", stopped);
        data.tipRemain = kRefillGrant;
        data.tickStartTime = stopped;
        refreshMain();
        checkUI();
        engine::Log::info("startrefresh");
    }
    if (lb_notip) lb_notip->setText(Localization::Get(engine(), "nextTip") + std::to_string(remaining) + " seconds");
}

std::int64_t TipPanel::secondsSinceStart() {
    return TipClock::reading() - storedStart(GameData::getInstance().tickStartTime);
}

std::int64_t TipPanel::storedStart(const std::string& stored) {
    const std::optional<std::int64_t> start = TipClock::parse(stored);
    if (!start && stored != reportedStart_) {
        reportedStart_ = stored;
        engine::Log::warn("tipStart \"" + stored + "\" is not a clock reading; it counts as no refill clock (\"0\")"
                          " until the next hint is spent");
    }
    return start.value_or(0);
}

void TipPanel::showTipPanel() {
    GameManager::getInstance().playSfx("click");
    showOrHideTipPanel();
}

void TipPanel::showOrHideTipPanel() {
    if (!canShow) return;
    GameData& data = GameData::getInstance();
    data.tickStartTime = prefs().getString("tipStart", "0");
    if (isShowed) {
        canShow = false;
        slideOut();
    } else {
        slideIn();
        canShow = false;
        data.isLock = true;
        checkUI();
    }
    engine::Button* reward = button_reward ? button_reward->getComponent<engine::Button>() : nullptr;
    if (reward) reward->setInteractable(data.tipRemain <= 0);
}

void TipPanel::yesHandler() {
    if (!takesAnswer()) return;
    GameManager::getInstance().playSfx("click");
    showOrHideTipPanel();
    showTip();
}

void TipPanel::noHandler() {
    GameManager::getInstance().playSfx("click");
    showOrHideTipPanel();
}

void TipPanel::viewReward() {
    noHandler();
    engine::SceneObject* services = engine().find("serviceManager");
    if (RewardedVideo* ads = services ? services->getComponent<RewardedVideo>() : nullptr) {
        ads->ViewRewardVideo();
    } else {
        engine::Log::warn("no ad controller on \"serviceManager\"; no rewarded video to show");
    }
}

void TipPanel::reward_tip() {
    GameData& data = GameData::getInstance();
    data.tipRemain = engine::saturatingAdd(data.tipRemain, kRewardGrant);
    storeTipRemain(data.tipRemain);
    refreshMain();
    engine::Log::info(std::to_string(data.tipRemain));
}

void TipPanel::showTip() {
    GameData& data = GameData::getInstance();
    // A hint is sold only for an answer on the board: none left, or a board
    // the level file got wrong, shows nothing and costs nothing.
    if (data.tipRemain <= 0) {
        engine::Log::info("no hint left to spend");
        return;
    }
    if (labelAnswerPath() == 0) {
        engine::Log::warn("this board has no answer to show; no hint is spent");
        return;
    }
    --data.tipRemain;
    storeTipRemain(data.tipRemain);
    refreshMain();
    data.tickStartTime = prefs().getString("tipStart", "0");
    // The clock starts with the first hint spent while none runs; later
    // hints leave it alone. A start that is no reading is no clock.
    if (storedStart(data.tickStartTime) == 0) {
        canTick = false;
        const std::string reading = std::to_string(TipClock::reading());
        prefs().setString("tipStart", reading);
        data.tickStartTime = reading;
        canTick = true;
    }
    canTick = data.tipRemain == 0;
    setButtonInteractable("btnTip", false);
    engine::Log::info("yes");
}

// Each node of the solution shows the numbers of the moves that leave it;
// the last node, where the stroke ends, gets none of its own. Returns how
// many numbers went onto the board.
int TipPanel::labelAnswerPath() {
    const MainScript* main = MainScript::current();
    if (!main) {
        engine::Log::warn("no board to show the answer on");
        return 0;
    }
    int shown = 0;
    const std::vector<std::string>& answer = main->lvAnswerData;
    for (std::size_t i = 0; i + 1 < answer.size(); ++i) {
        const std::string name = "node_" + answer[i];
        engine::SceneObject* node = engine().find(name);
        engine::SceneObject* label = node ? node->findChild("Canvas/lb_tip") : nullptr;
        HintTag* tag = label ? label->getComponent<HintTag>() : nullptr;
        if (!tag) {
            engine::Log::warn("no hint label \"Canvas/lb_tip\" on \"" + name + "\"");
            continue;
        }
        tag->addMove(static_cast<int>(i + 1));
        ++shown;
    }
    return shown;
}

void TipPanel::checkUI() {
    if (engine::SceneObject* yes = engine().find("btnYes")) btnYes = yes->getComponent<engine::Button>();
    if (engine::SceneObject* no = engine().find("btnNo")) btnNo = no->getComponent<engine::Button>();
    const GameData& data = GameData::getInstance();
    const bool hasTips = data.tipRemain > 0;
    if (btnYes) btnYes->setInteractable(hasTips);
    if (lb_notip) lb_notip->setEnabled(!hasTips);
    if (data.isLock) setButtonInteractable("btnRetryB", false);
}

void TipPanel::OnHideCompleted() {
    isShowed = false;
    canShow = true;
    GameData::getInstance().isLock = false;
    setButtonInteractable("btnRetryB", true);
}

void TipPanel::storeTipRemain(int count) { prefs().setInt("tipRemain", count); }

void TipPanel::refreshMain() {
    if (MainScript* main = MainScript::current()) main->refreshView();
}

void TipPanel::remapRefs(const engine::CloneMap& map) {
    map.remap(button_reward);
    map.remap(lb_notip);
    map.remap(btnYes);
    map.remap(btnNo);
}

void TipPanel::describe(nlohmann::json& out) const {
    SlidePanel::describe(out);
    out["canTick"] = canTick;
}

}  // namespace onestroke

#pragma once
// The hint panel: it asks whether to spend a hint, and a spent hint numbers
// every move of the level's solution on the board. Hints come back one at a
// time from a refill clock, five minutes after it started while none is
// left, or three at once from a rewarded video; the panel counts down to the
// next free one.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "panels/SlidePanel.h"

namespace onestroke {

class TipPanel final : public SlidePanel {
public:
    static constexpr int kRefillSeconds = 300;
    static constexpr int kRefillGrant = 1;
    static constexpr int kRewardGrant = 3;
    // The refill check runs once every kCheckPeriod frames, or, in a game
    // that rested between frames, once the time those frames take at 60 a
    // second has passed.
    static constexpr int kCheckPeriod = 21;
    static constexpr double kCheckSeconds = kCheckPeriod / 60.0;

    // The per-frame refill check is on.
    bool canTick = true;
    // The button that asks for a rewarded video; usable only without hints.
    engine::Ref<engine::SceneObject> button_reward;
    // Frames since the last refill check, 0 to kCheckPeriod - 1.
    int n = 0;
    engine::Ref<engine::Text> lb_notip;
    engine::Ref<engine::Button> btnYes;
    engine::Ref<engine::Button> btnNo;
    // Set on the component: the keys 1 and 0 add and take a hint.
    bool developerKeysOn = false;

    void showTipPanel();
    void showOrHideTipPanel();
    void yesHandler();
    void noHandler();
    void viewReward();
    // A rewarded video was watched to the end.
    void reward_tip();
    void showTip();
    void checkUI();
    void OnHideCompleted() override;

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;
    void update() override;
    void remapRefs(const engine::CloneMap& map) override;

private:
    void developerKeys();
    void refillCheck();
    // Asks the engine for a frame when the next check can show something new.
    void wakeForNextChange();
    int labelAnswerPath();
    std::int64_t secondsSinceStart();
    // The reading a stored start holds; one that is no reading counts as no
    // clock at all (0), reported once.
    std::int64_t storedStart(const std::string& stored);
    void storeTipRemain(int count);
    void refreshMain();

    // The last bad "tipStart" reported, so the check does not repeat it.
    std::optional<std::string> reportedStart_;
    // Real time of the last check (or of the start).
    double lastCheck_ = 0.0;
};

}  // namespace onestroke

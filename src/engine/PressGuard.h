#pragma once
// For a panel that appears by itself, under a finger that meant to press
// what was there before (an ad over the menu's Play, over the win panel's
// Continue): for its first seconds of real time after it appears, a press
// on it or anything in it takes nothing, and the panel still keeps the
// press from what lies under it. A press that began before the panel
// appeared never clicks it either: a release clicks only the control that
// took the press.
#include "engine/Component.h"

namespace engine {

class PressGuard final : public Component {
public:
    static constexpr double kSeconds = 0.5;

    void setSeconds(double seconds) { seconds_ = seconds; }
    // Presses on its object and its children take nothing now.
    bool guarding() const;

    void describe(nlohmann::json& out) const override;

protected:
    void onEnable() override;

private:
    double seconds_ = kSeconds;
    double shownAt_ = 0.0;
};

}  // namespace engine

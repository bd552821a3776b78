#pragma once
// A test video ad playing over the game: a dark screen, a card that says it
// is a test ad of the desktop build, a countdown, and a control to leave early
// (skip, or close before the reward). When the countdown ends the video is
// over and the overlay goes away by itself.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"

namespace platform {

class DeviceLayer;

class VideoOverlay final : public engine::Component {
public:
    struct Spec {
        std::string name;         // of the overlay's object
        std::string title;        // the card's heading
        std::string countdown;    // in front of the seconds left, e.g. "Reward in"
        std::string leaveCaption; // the early-out control, e.g. "Skip"
        double seconds = 5.0;
        std::function<void()> onFinished;
        std::function<void()> onLeft;
    };

    static VideoOverlay& show(DeviceLayer& layer, Spec spec);

    explicit VideoOverlay(Spec spec) : spec_(std::move(spec)), left_(spec_.seconds) {}

    // The early-out control's action, as a press on it does.
    void leave();

    void describe(nlohmann::json& out) const override;

protected:
    void update() override;

private:
    void end(const std::function<void()>& outcome);
    void showCountdown();

    Spec spec_;
    double left_;
    bool ended_ = false;
    engine::Ref<engine::Text> countdown_;
};

}  // namespace platform

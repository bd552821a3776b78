/*
 * Builds the test ad's screen and runs it to one of two outcomes. show() lays out the card, adds
 * the component and covers the layer; from then on update() counts down to onFinished, while the
 * button and the back action both lead to leave() and onLeft. Both ways pass through end(), and
 * ended_ lets only the first one through.
 */
#include "platform/VideoOverlay.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Bound.h"
#include "engine/Engine.h"
#include "platform/DeviceLayer.h"
#include "platform/OverlayKit.h"

namespace platform {

VideoOverlay& VideoOverlay::show(DeviceLayer& layer, Spec spec) {
    engine::SceneObject& root = OverlayKit::screen(layer, spec.name, {0.02f, 0.02f, 0.04f, 0.94f});
    engine::SceneObject& card = OverlayKit::box(root, "card", {0.f, 30.f}, {400.f, 300.f});
    OverlayKit::fill(card, "frame", {0.f, 0.f}, {400.f, 300.f}, {0.18f, 0.20f, 0.28f, 1.f},
                     engine::ShapeKind::RoundedRect, 0.12f);
    OverlayKit::fill(card, "play", {0.f, 40.f}, {110.f, 110.f}, {1.f, 1.f, 1.f, 0.18f}, engine::ShapeKind::Circle);
    OverlayKit::fill(card, "badge", {0.f, -50.f}, {260.f, 34.f}, OverlayKit::kTestBadge,
                     engine::ShapeKind::Bar);
    OverlayKit::text(card, "badgeText", {0.f, -50.f}, {260.f, 34.f}, 18, "TEST AD \u00b7 no ad network");
    OverlayKit::text(card, "title", {0.f, -100.f}, {380.f, 40.f}, 24, spec.title, OverlayKit::kLight);

    // Copied out before the spec is moved into the component, as the button that needs it is made
    // later.
    const std::string leaveCaption = spec.leaveCaption;
    auto& overlay = root.addComponent<VideoOverlay>(std::move(spec));
    overlay.countdown_ = &OverlayKit::text(root, "countdown", {0.f, -200.f}, {420.f, 40.f}, 26, "",
                                           OverlayKit::kLight);
    engine::Button& leave = OverlayKit::button(root, "btnLeave", {150.f, 340.f}, {140.f, 52.f}, leaveCaption,
                                               {1.f, 1.f, 1.f, 0.25f});
    leave.onClick().connect(overlay, [&overlay](engine::Button&) { overlay.leave(); });
    overlay.showCountdown();
    layer.cover(root, {.pausesApp = true, .back = engine::bound(overlay, &VideoOverlay::leave)});
    return overlay;
}

void VideoOverlay::update() {
    if (ended_) return;
    engine().wakeWithin(0.0);  // the countdown
    left_ -= time().unscaledDeltaTime();
    // Subtracting frame times leaves rounding crumbs; a rest of a billionth of a second or less
    // counts as zero.
    if (left_ <= 1e-9) {
        left_ = 0.0;
        end(spec_.onFinished);
        return;
    }
    showCountdown();
}

void VideoOverlay::leave() {
    if (!ended_) end(spec_.onLeft);
}

// ended_ is set before the outcome runs, so a call to leave() from inside it does nothing. An
// outcome that was not given is skipped.
void VideoOverlay::end(const std::function<void()>& outcome) {
    ended_ = true;
    engine().destroy(sceneObject());
    if (outcome) outcome();
}

// Rounds up, so 4.2 seconds left reads "5 s". Taking off 1e-9 first keeps a crumb from adding a
// second: 3.0000000001 reads "3 s", not "4 s".
void VideoOverlay::showCountdown() {
    if (countdown_) {
        countdown_->setText(spec_.countdown + " " + std::to_string(static_cast<int>(std::ceil(left_ - 1e-9))) + " s");
    }
}

void VideoOverlay::describe(nlohmann::json& out) const {
    out["secondsLeft"] = std::round(left_ * 1000.0) / 1000.0;
}

}  // namespace platform

/*
 * Takes a test banner from load to press. loadAd settles the outcome on the service thread and
 * hands back an answer that, on the main thread, either builds the strip and raises onAdLoaded or
 * raises onAdFailedToLoad with a reason. show and hide set a flag as well as the strip, so they
 * may be called before the strip exists; build applies the flag.
 */
#include "platform/LocalBannerView.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PressGuard.h"
#include "engine/Screen.h"
#include "platform/IdentifierForms.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalDevice.h"
#include "platform/OverlayKit.h"

namespace platform {

LocalBannerView::LocalBannerView(LocalDevice& device, std::string adUnitId, AdSize size, AdPosition position)
    : device_(device), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

LocalBannerView::~LocalBannerView() {
    // The engine may have gone first and taken the strip with it, hence the check.
    if (view_) view_->engine().destroy(*view_);
}

void LocalBannerView::loadAd(const AdRequest&) {
    // One request at a time: a call made during a load is dropped and raises no event of its own.
    if (loading_) return;
    loading_ = true;
    const bool wellFormed = IdentifierForms::isAdUnitId(adUnitId_);
    const double fill = device_.config().adFillRate;
    // The work only carries `this` to the answer, which runs while the banner lives.
    device_.later(device_.config().adLoadSeconds, *this, [this, wellFormed, fill, &device = device_] {
        // A malformed identifier skips the draw, so it fails even at a fill rate of 1.
        const bool filled = wellFormed && device.chance(fill);
        return [this, wellFormed, filled] {
            loading_ = false;
            if (!filled) {
                onAdFailedToLoad.invoke(wellFormed ? LocalAdNetwork::kNoFill : LocalAdNetwork::kBadUnitId);
                return;
            }
            loaded_ = true;
            build();
            onAdLoaded.invoke();
        };
    });
}

void LocalBannerView::show() {
    hidden_ = false;
    if (view_) view_->setActive(true);
}

void LocalBannerView::hide() {
    hidden_ = true;
    if (view_) view_->setActive(false);
}

void LocalBannerView::build() {
    DeviceLayer* layer = device_.layer();
    // A repeated load keeps the strip it already has, and onAdLoaded still follows.
    if (!layer || view_) return;
    const float w = static_cast<float>(size_.width);
    const float h = static_cast<float>(size_.height);
    // Centre of a strip flush with the edge: on a screen 720 high, a 50 high strip would sit at
    // 360 - 25 = 335, or -335 at the bottom.
    const float edge = engine::Screen::kHeight * 0.5f - h * 0.5f;
    engine::SceneObject& view =
        OverlayKit::box(layer->sceneObject(), "BannerAd", {0.f, position_ == AdPosition::Bottom ? -edge : edge}, {w, h});
    auto& strip = view.addComponent<engine::Image>();  // catches presses, as a real banner does
    strip.setColor({0.99f, 0.98f, 0.93f, 1.f});
    OverlayKit::fill(view, "border", {0.f, h * 0.5f - 1.f}, {w, 2.f}, {0.7f, 0.7f, 0.7f, 1.f});
    OverlayKit::fill(view, "badge", {-w * 0.5f + 26.f, 0.f}, {40.f, 22.f}, OverlayKit::kTestBadge,
                     engine::ShapeKind::RoundedRect, 0.4f);
    OverlayKit::text(view, "badgeText", {-w * 0.5f + 26.f, 0.f}, {40.f, 22.f}, 13, "AD");
    // For a 320 wide strip the badge spans -154 to -114 and this caption -107 to 143, so they do
    // not overlap.
    OverlayKit::text(view, "caption", {18.f, 0.f}, {w - 70.f, h}, 15, "Test ad \u00b7 no ad network");
    auto& button = view.addComponent<engine::Button>();
    // It appears once loaded, wherever the player's fingers are.
    view.addComponent<engine::PressGuard>();
    button.onClick().connect(*this, [this](engine::Button&) { press(); });
    view.setActive(!hidden_);
    view_ = &view;
}

void LocalBannerView::press() {
    engine::Log::info("Ads: the test banner was pressed; a real one would open its advertiser's page");
    // Three answers rather than direct calls: the game hears them in a later frame, not inside the
    // press, and if a handler drops the banner the remaining ones do nothing.
    device_.answerLater(0.0, *this, [this] { onAdOpened.invoke(); });
    device_.answerLater(0.0, *this, [this] { onAdLeavingApplication.invoke(); });
    device_.answerLater(0.0, *this, [this] { onAdClosed.invoke(); });
}

}  // namespace platform

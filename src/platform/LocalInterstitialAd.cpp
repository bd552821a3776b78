#include "platform/LocalInterstitialAd.h"

#include "engine/Bound.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PressGuard.h"
#include "platform/IdentifierForms.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalDevice.h"
#include "platform/OverlayKit.h"

namespace platform {
namespace {

// On the view of an ad the game let go of while it showed: the ad goes with it.
struct KeptAd final : engine::Component {
    std::shared_ptr<LocalInterstitialAd> ad;
};

}  // namespace

std::shared_ptr<InterstitialAd> LocalInterstitialAd::make(LocalDevice& device, std::string adUnitId) {
    return std::shared_ptr<LocalInterstitialAd>(new LocalInterstitialAd(device, std::move(adUnitId)), &drop);
}

void LocalInterstitialAd::drop(LocalInterstitialAd* ad) {
    if (ad->view_) {
        ad->view_->addComponent<KeptAd>().ad = std::shared_ptr<LocalInterstitialAd>(ad);
        return;
    }
    delete ad;
}

void LocalInterstitialAd::loadAd(const AdRequest&) {
    if (loading_ || loaded_) return;
    loading_ = true;
    const bool wellFormed = IdentifierForms::isAdUnitId(adUnitId_);
    const double fill = device_.config().adFillRate;
    // The work only carries `this` to the answer, which runs while the ad lives.
    device_.later(device_.config().adLoadSeconds, *this, [this, wellFormed, fill, &device = device_] {
        const bool filled = wellFormed && device.chance(fill);
        return [this, wellFormed, filled] {
            loading_ = false;
            loaded_ = filled;
            if (filled) {
                onAdLoaded.invoke();
            } else {
                onAdFailedToLoad.invoke(wellFormed ? LocalAdNetwork::kNoFill : LocalAdNetwork::kBadUnitId);
            }
        };
    });
}

void LocalInterstitialAd::show() {
    DeviceLayer* layer = device_.layer();
    if (!loaded_ || view_ || !layer) {
        engine::Log::warn("Ads: the interstitial is not loaded; nothing to show");
        return;
    }
    loaded_ = false;
    engine::SceneObject& root = OverlayKit::screen(*layer, "InterstitialAd");
    // It comes with a won level, over the win panel's Continue.
    root.addComponent<engine::PressGuard>();
    engine::SceneObject& card = OverlayKit::box(root, "card", {0.f, 0.f}, {420.f, 640.f});
    OverlayKit::fill(card, "frame", {0.f, 0.f}, {420.f, 640.f}, OverlayKit::kCard, engine::ShapeKind::RoundedRect,
                     0.06f);
    OverlayKit::fill(card, "picture", {0.f, 120.f}, {360.f, 280.f}, {0.55f, 0.78f, 0.95f, 1.f},
                     engine::ShapeKind::RoundedRect, 0.08f);
    OverlayKit::fill(card, "sun", {100.f, 200.f}, {70.f, 70.f}, {1.f, 0.86f, 0.35f, 1.f}, engine::ShapeKind::Circle);
    OverlayKit::fill(card, "hill", {-20.f, 30.f}, {280.f, 90.f}, {0.35f, 0.66f, 0.38f, 1.f},
                     engine::ShapeKind::Circle);
    OverlayKit::fill(card, "badge", {0.f, -70.f}, {300.f, 40.f}, OverlayKit::kTestBadge, engine::ShapeKind::Bar);
    OverlayKit::text(card, "badgeText", {0.f, -70.f}, {300.f, 40.f}, 20, "TEST AD \u00b7 no ad network");
    OverlayKit::text(card, "title", {0.f, -130.f}, {380.f, 50.f}, 28, "Test interstitial");
    OverlayKit::text(card, "body", {0.f, -185.f}, {380.f, 60.f}, 17,
                     "A real phone shows a full-screen ad here.");
    engine::Button& link = OverlayKit::button(card, "btnLearnMore", {0.f, -260.f}, {220.f, 56.f}, "Learn more");
    link.onClick().connect(*this, [this](engine::Button&) { pressAd(); });
    // The close control sits outside the card's corner, where players look for it.
    engine::Button& close =
        OverlayKit::button(root, "btnClose", {190.f, 350.f}, {64.f, 64.f}, "\u00d7", {0.1f, 0.1f, 0.12f, 0.9f});
    close.onClick().connect(*this, [this](engine::Button&) { this->close(); });
    view_ = &root;
    layer->cover(root, {.pausesApp = true, .back = engine::bound(*this, &LocalInterstitialAd::close)});
    device_.answerLater(0.0, *this, [this] { onAdOpened.invoke(); });
}

void LocalInterstitialAd::close() {
    if (!view_ || closing_) return;
    closing_ = true;
    // Gone from the screen and off the game at once; the view itself waits
    // for the game to hear of it, as an ad the game let go of lives in it.
    view_->setActive(false);
    device_.answerLater(0.0, *this, [this] {
        onAdClosed.invoke();
        // At the end of the frame: an ad kept by the view goes with it then.
        if (view_) view_->engine().destroy(*view_);
        view_ = nullptr;
    });
}

void LocalInterstitialAd::pressAd() {
    engine::Log::info("Ads: the test interstitial was pressed; a real one would open its advertiser's page");
    device_.answerLater(0.0, *this, [this] { onAdLeavingApplication.invoke(); });
}

}  // namespace platform

/*
 * Loads a test interstitial after a delay, shows it once as an overlay card and answers the game
 * through events. A load sets loaded_, show spends it and sets view_, and close clears view_, so
 * another show needs another load. Load jobs, the close listeners and the event answers hold the
 * ad by shared pointer, so it must be owned by a std::shared_ptr before loadAd or show is called.
 */
#include "platform/LocalInterstitialAd.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/IdentifierForms.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalDevice.h"
#include "platform/OverlayKit.h"

namespace platform {

// A call while loading or already loaded is dropped without an event; after a failed load both
// flags are false, so a retry works.
void LocalInterstitialAd::loadAd(const AdRequest&) {
    if (loading_ || loaded_) return;
    loading_ = true;
    const bool wellFormed = IdentifierForms::isAdUnitId(adUnitId_);
    const double fill = device_.config().adFillRate;
    device_.later(device_.config().adLoadSeconds,
                  [self = shared_from_this(), wellFormed, fill, &device = device_]() mutable {
                      // Drawn here because chance may only be called on the service thread; a
                      // malformed id short-circuits to false and uses up no draw.
                      const bool filled = wellFormed && device.chance(fill);
                      return [self = std::move(self), wellFormed, filled] {
                          // Both flags change before the event, so a failure handler can call
                          // loadAd again at once without meeting the guard.
                          self->loading_ = false;
                          self->loaded_ = filled;
                          if (filled) {
                              self->onAdLoaded.invoke();
                          } else {
                              self->onAdFailedToLoad.invoke(wellFormed ? LocalAdNetwork::kNoFill
                                                                       : LocalAdNetwork::kBadUnitId);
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
    // A weak hold, unlike the close control's: the link alone does not keep the ad alive, and a
    // press after it is gone does nothing.
    link.onClick().addListener([weak = weak_from_this()](engine::Button&) {
        if (auto self = weak.lock()) self->pressAd();
    });
    // The close control sits outside the card's corner, where players look for it.
    engine::Button& close =
        OverlayKit::button(root, "btnClose", {190.f, 350.f}, {64.f, 64.f}, "\u00d7", {0.1f, 0.1f, 0.12f, 0.9f});
    // It holds the ad: the game may have dropped it for a fresh one by now.
    close.onClick().addListener([self = shared_from_this()](engine::Button&) { self->close(); });
    view_ = &root;
    layer->cover(root, {.pausesApp = true, .back = [self = shared_from_this()] { self->close(); }});
    device_.answerLater(0.0, [self = shared_from_this()] { self->onAdOpened.invoke(); });
}

void LocalInterstitialAd::close() {
    // The close control and the back action both lead here; whichever comes second finds no view,
    // so onAdClosed is sent once per show.
    if (!view_) return;
    engine::SceneObject& root = *view_;
    view_ = nullptr;
    device_.answerLater(0.0, [self = shared_from_this()] { self->onAdClosed.invoke(); });
    // Last: the listener that called this holds the ad.
    root.engine().destroy(root);
}

// Only reports the press; view_ is untouched, so the ad stays open.
void LocalInterstitialAd::pressAd() {
    engine::Log::info("Ads: the test interstitial was pressed; a real one would open its advertiser's page");
    device_.answerLater(0.0, [self = shared_from_this()] { self->onAdLeavingApplication.invoke(); });
}

}  // namespace platform

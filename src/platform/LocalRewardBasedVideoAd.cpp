/*
 * Plays the part of a rewarded video network on top of a LocalDevice, which supplies the delays,
 * the fill rate and the screen layer. A load ends either by setting loaded_ or by reporting a
 * failure; a show uses loaded_ up, so the next video needs a load of its own. The overlay ends
 * through one of two callbacks, and both lead to finish, which queues the closing events for the
 * game.
 */
#include "platform/LocalRewardBasedVideoAd.h"

#include "engine/Bound.h"
#include "engine/Log.h"
#include "platform/IdentifierForms.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalDevice.h"
#include "platform/VideoOverlay.h"

namespace platform {

void LocalRewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
    // Only a load under way is turned away. With a video already loaded another load may run, and
    // if that one fails loaded_ keeps its value.
    if (loading_) {
        engine::Log::info("Ads: a rewarded video is already loading");
        return;
    }
    loading_ = true;
    const bool wellFormed = IdentifierForms::isAdUnitId(adUnitId);
    const double fill = device_.config().adFillRate;
    const bool testAd = !request.testDevices.empty();
    // The work only carries `this` to the answer, which runs while the ad lives.
    device_.later(device_.config().adLoadSeconds, *this, [this, wellFormed, fill, testAd, &device = device_] {
        // A malformed id decides the matter first, so no chance is drawn for it.
        const bool filled = wellFormed && device.chance(fill);
        return [this, wellFormed, filled, testAd] {
            loading_ = false;
            if (filled) {
                loaded_ = true;
                // Changed only by a fill, so the title in show matches the load that filled last.
                testAd_ = testAd;
                onAdLoaded.invoke();
            } else {
                onAdFailedToLoad.invoke(wellFormed ? LocalAdNetwork::kNoFill : LocalAdNetwork::kBadUnitId);
            }
        };
    });
}

bool LocalRewardBasedVideoAd::showing() const { return static_cast<bool>(overlay_); }

void LocalRewardBasedVideoAd::show() {
    DeviceLayer* layer = device_.layer();
    if (!loaded_ || showing() || !layer) {
        engine::Log::warn("Ads: no rewarded video is loaded; nothing to show");
        return;
    }
    loaded_ = false;
    overlay_ = &VideoOverlay::show(*layer, {
        .name = "RewardedVideoAd",
        .title = testAd_ ? "Rewarded video (test device)" : "Rewarded video",
        .countdown = "Reward in",
        .leaveCaption = "Close \u00d7",
        .seconds = device_.config().adVideoSeconds,
        .onFinished = engine::bound(*this, [this] { finish(device_.config().adVideoRewards); }),
        .onLeft = engine::bound(*this, [this] { finish(false); }),
    });
    device_.answerLater(0.0, *this, [this] { onAdOpening.invoke(); });
    device_.answerLater(0.0, *this, [this] { onAdStarted.invoke(); });
}

void LocalRewardBasedVideoAd::finish(bool rewarded) {
    // The reward is queued ahead of the closing; leaving early queues the closing alone.
    if (rewarded) device_.answerLater(0.0, *this, [this] { onAdRewarded.invoke(Reward{"hints", 3.0}); });
    device_.answerLater(0.0, *this, [this] { onAdClosed.invoke(); });
}

}  // namespace platform

/*
 * Imitates a video ad service that must prepare before each video it plays. initialize starts the
 * preparation through getReady, show uses up ready_, and both endings of the video report a result
 * and call getReady again. preparing_, ready_ and overlay_ together tell which stage the service
 * is in.
 */
#include "platform/LocalVideoAdService.h"

#include "engine/Bound.h"
#include "engine/Log.h"
#include "platform/IdentifierForms.h"
#include "platform/LocalDevice.h"
#include "platform/VideoOverlay.h"

namespace platform {

void LocalVideoAdService::initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    if (!initialized_) {
        engine::Log::info("Video ads: the desktop build's test video service started for game " + gameId +
                          (testMode ? " in test mode" : ""));
    }
    initialized_ = true;
    getReady();
}

void LocalVideoAdService::getReady() {
    // One preparation at a time, and none while a video is ready or on screen, so calling
    // initialize again does no harm.
    if (preparing_ || ready_ || overlay_) return;
    preparing_ = true;
    const bool wellFormed = IdentifierForms::isVideoAdGameId(gameId_);
    const bool available = device_.config().videoAdsReady;
    device_.later(device_.config().videoAdsInitSeconds, *this, [this, wellFormed, available] {
        // Both conditions were read when the preparation began; a setting changed during the delay
        // counts from the next one.
        return [this, ready = wellFormed && available] {
            preparing_ = false;
            ready_ = ready;
        };
    });
}

bool LocalVideoAdService::isReady(const std::string&) const { return ready_ && !overlay_; }

void LocalVideoAdService::show(const std::string& placementId, ShowOptions options) {
    DeviceLayer* layer = device_.layer();
    if (!isReady(placementId) || !layer) {
        engine::Log::warn("Video ads: not ready; the show fails");
        report(options, ShowResult::Failed);
        return;
    }
    const std::string& outcome = device_.config().videoAdsOutcome;
    // This outcome returns before ready_ is cleared, so the next show needs no new preparation.
    if (outcome == "failed") {
        report(options, ShowResult::Failed);
        return;
    }
    ready_ = false;
    const ShowResult atEnd = outcome == "skipped" ? ShowResult::Skipped : ShowResult::Finished;
    // The placement only picks the title; how the video ends comes from the settings and the
    // player.
    const bool rewarded = placementId == "rewardedVideo";
    overlay_ = &VideoOverlay::show(*layer, {
        .name = "VideoAd",
        .title = rewarded ? "Rewarded test video" : "Test video",
        .countdown = "Video ends in",
        .leaveCaption = "Skip \u203a",
        .seconds = device_.config().videoAdsVideoSeconds,
        .onFinished = engine::bound(*this,
                                    [this, options, atEnd] {
                                        // Cleared before getReady, which returns at once while
                                        // overlay_ is set.
                                        overlay_ = nullptr;
                                        report(options, atEnd);
                                        getReady();
                                    }),
        .onLeft = engine::bound(*this,
                                [this, options] {
                                    overlay_ = nullptr;
                                    report(options, ShowResult::Skipped);
                                    getReady();
                                }),
    });
}

void LocalVideoAdService::report(const ShowOptions& options, ShowResult result) {
    if (options.resultCallback) {
        // The callback is copied into the answer, as the options may be gone by the time it runs.
        // Without a callback nothing is queued.
        device_.answerLater(0.0, *this, [callback = options.resultCallback, result] { callback(result); });
    }
}

}  // namespace platform

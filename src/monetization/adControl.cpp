/*
 * Runs the game's ads from two services behind one surviving controller. awake settles which copy
 * survives through the static adControlS, and start then wires the event handlers and sends the
 * first requests. Interstitials and rewarded videos go to the ad network first and fall back on
 * the second video service when nothing is loaded. A finished rewarded video of either service
 * ends in HintReward::grant. The stored noAds value holds back the banner and the interstitials,
 * while rewarded videos stay available.
 */
#include "monetization/adControl.h"

#include <nlohmann/json.hpp>

#include "engine/Backend.h"
#include "engine/Bound.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "monetization/AndroidStoreLink.h"
#include "monetization/HintReward.h"
#include "monetization/Phone.h"
#include "platform/IdentifierForms.h"

namespace onestroke {

using engine::Log;


void adControl::awake() {
    // An empty reference means no controller has claimed the role yet, so this one goes on to take
    // it. Comparing with this keeps the survivor from treating itself as a copy.
    if (adControlS && adControlS.get() != this) {
        duplicate_ = true;
        // Out of sight at once, so nothing finds this copy in the frame
        // before it goes, and the components beside it never wake.
        sceneObject().setActive(false);
        engine().destroy(sceneObject());
        return;
    }
    adControlS = this;
    // Keeps the object through scene changes, and with it the loaded ads, the connected handlers
    // and the running adCount.
    engine().dontDestroyOnLoad(sceneObject());
    // The reset comes before the hasKey test, so a wiped store gets its ad defaults back in the
    // same pass. deleteAll clears the whole preference store, which also holds the hints and the
    // sound switches, not just the ad keys.
    if (dataReset) prefs().deleteAll();
    if (!prefs().hasKey("noAds")) dataSave();
}

void adControl::start() {
    // The marked copy must not get further: it would start both services again and connect a
    // second set of handlers, and a reward could then be granted twice.
    if (duplicate_) return;
    if (customCursorOn) backend().setCursorImage(cursorTexture, {0.f, 0.f});
    warnAboutMalformedIdentifiers();
    platform::AdNetwork& network = Phone::get().ads;
    network.initialize(appId);
    // Handlers are connected before LoadReward, so no event of the first load can be missed. Until
    // this line has run ad is null, which is why LoadReward, ViewRewardVideo and describe test it.
    ad = &network.rewardBasedVideo();
    ad->onAdLoaded.connect(*this, &adControl::OnAdLoaded);
    ad->onAdFailedToLoad.connect(*this, &adControl::OnAdFailedToLoad);
    ad->onAdOpening.connect(*this, &adControl::OnAdOpening);
    ad->onAdStarted.connect(*this, &adControl::OnAdStarted);
    ad->onAdRewarded.connect(*this, &adControl::OnAdRewarded);
    ad->onAdClosed.connect(*this, &adControl::OnAdClosed);
    ad->onAdLeavingApplication.connect(*this, &adControl::OnAdLeavingApplication);
    LoadReward();
    // Read once per run, here: a noAds value stored later does not take down a banner that is
    // already requested. ShowInterstitial reads the value again on each call.
    if (prefs().getInt("noAds", 0) == 0) {
        RequestBanner();
        RequestInterstitial();
    }
    initOvrelAds();
}

// A wrong identifier costs every ad of the run without a sign; say so once,
// at start, naming the setting to fix.
void adControl::warnAboutMalformedIdentifiers() const {
    // value refers to this component's own strings, and form points into the local strings app and
    // unit or at a literal. The table must therefore not outlive this call.
    struct Check {
        const char* field;
        const char* setting;
        const std::string& value;
        bool (*wellFormed)(std::string_view);
        const char* form;
    };
    const std::string app =
        std::string(platform::IdentifierForms::kAdPublisherPrefix) + " followed by 16 digits, '~' and 10 digits";
    const std::string unit =
        std::string(platform::IdentifierForms::kAdPublisherPrefix) + " followed by 16 digits, '/' and 10 digits";
    const Check checks[] = {
        {"appId", "adNetworkAppId", appId, platform::IdentifierForms::isAdAppId, app.c_str()},
        {"rewardId", "adRewardedUnitId", rewardId, platform::IdentifierForms::isAdUnitId, unit.c_str()},
        {"bannerId", "adBannerUnitId", bannerId, platform::IdentifierForms::isAdUnitId, unit.c_str()},
        {"interstitialId", "adInterstitialUnitId", interstitialId, platform::IdentifierForms::isAdUnitId,
         unit.c_str()},
        {"ovrelAdsId", "ovrelAdsId", ovrelAdsId, platform::IdentifierForms::isVideoAdGameId, "7 digits"},
    };
    for (const Check& check : checks) {
        // A malformed value is only logged; start still hands it to the services afterwards.
        if (check.wellFormed(check.value)) continue;
        Log::warn(std::string("adControl: ") + check.field + " \"" + check.value + "\" is malformed (wanted " +
                  check.form + "); its ads will not load. Fix the setting \"" + check.setting + "\"");
    }
}

void adControl::update() {
    if (duplicate_) return;
    if (input().keyDown("C")) backend().setCursorVisible(!backend().cursorVisible());
}

void adControl::LoadReward() {
    platform::AdRequest request = platform::AdRequest::Builder().build();
    // A test run with a device id replaces the plain request by one that names the simulator and
    // that device as test devices. With an empty deviceId the plain request stays in use.
    if (isTest) {
        if (deviceId.empty()) {
            Log::info("");
        } else {
            request = platform::AdRequest::Builder().addTestDevice("SIMULATOR").addTestDevice(deviceId).build();
        }
    }
    if (ad) ad->loadAd(request, rewardId);
}

void adControl::RequestBanner() {
    // Each call makes a new view and drops this controller's hold on the previous one. The
    // handlers belong to the view, so they have to be connected anew, and before loadAd.
    banner = Phone::get().ads.createBanner(bannerId, platform::AdSize::banner(), platform::AdPosition::Bottom);
    banner->onAdLoaded.connect(*this, &adControl::HandleOnAdLoaded_banner);
    banner->onAdFailedToLoad.connect(*this, &adControl::HandleOnAdFailedToLoad_banner);
    banner->onAdOpened.connect(*this, &adControl::HandleOnAdOpened_banner);
    banner->onAdClosed.connect(*this, &adControl::HandleOnAdClosed_banner);
    banner->onAdLeavingApplication.connect(*this, &adControl::HandleOnAdLeavingApplication_banner);
    banner->loadAd(platform::AdRequest::Builder().build());
    Log::info("banner");
}

void adControl::RequestInterstitial() {
    // A fresh object is made for each request, with its own handlers, so the five connections
    // below are repeated every time and come before loadAd.
    interstitial = Phone::get().ads.createInterstitial(interstitialId);
    interstitial->onAdLoaded.connect(*this, &adControl::HandleOnAdLoaded_interstitial);
    interstitial->onAdFailedToLoad.connect(*this, &adControl::HandleOnAdFailedToLoad_interstitial);
    interstitial->onAdOpened.connect(*this, &adControl::HandleOnAdOpened_interstitial);
    interstitial->onAdClosed.connect(*this, &adControl::HandleOnAdClosed_interstitial);
    interstitial->onAdLeavingApplication.connect(*this, &adControl::HandleOnAdLeavingApplication_interstitial);
    interstitial->loadAd(platform::AdRequest::Builder().build());
}

void adControl::ShowInterstitial() {
    Log::info("전면광고 입력");
    // Checked before the counter, so calls made while noAds is set do not count towards the next
    // ad.
    if (prefs().getInt("noAds", 0) != 0) return;
    // Starting from 0, six calls raise adCount from 0 to 6 and return. The seventh finds 6, resets
    // it to 0 and tries to show an ad. The reset happens whether or not an ad is ready, so a
    // failed try also costs six more calls.
    if (adCount < 6) {
        ++adCount;
        return;
    }
    adCount = 0;
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        RequestInterstitial();
    } else {
        Log::info("NOT Loaded Interstitial");
        // Nothing is loaded, so a new interstitial is requested for a later turn and the second
        // service may fill this one.
        RequestInterstitial();
        ShowOvrelAd();
    }
    Log::info("ShowInterstitial");
}

void adControl::ViewRewardVideo() {
    if (ad && ad->isLoaded()) {
        Log::info("View Ad");
        // The next video is not requested here but in OnAdClosed, once this one is done.
        ad->show();
        return;
    }
    Log::info("Ad is Not Loaded");
    // Asks the network again for a later press, while the second service gets the chance to serve
    // this one.
    LoadReward();
    ShowOvrelRewarded();
}

void adControl::initOvrelAds() { Phone::get().videoAds.initialize(ovrelAdsId, false); }

void adControl::ShowOvrelRewarded() {
    platform::VideoAdService& videos = Phone::get().videoAds;
    if (videos.isReady()) {
        // The result handler goes along with this one show call, and it is what brings the reward;
        // ShowOvrelAd passes none, so its videos grant no hints.
        videos.show("rewardedVideo", {engine::bound(*this, &adControl::HandleShowResult)});
        return;
    }
    // Not ready: the service is initialized again and this call shows nothing, so the player has
    // to ask again.
    initOvrelAds();
    Log::info("AD FAIL");
}

void adControl::ShowOvrelAd() {
    platform::VideoAdService& videos = Phone::get().videoAds;
    if (videos.isReady()) videos.show();
}

// Only Finished pays out. A skipped or failed video leaves the hints as they are and just leaves a
// line in the log.
void adControl::HandleShowResult(platform::ShowResult result) {
    switch (result) {
        case platform::ShowResult::Failed:
            Log::error("The ad failed to be shown.");
            break;
        case platform::ShowResult::Skipped:
            Log::info("The ad was skipped before reaching the end.");
            break;
        case platform::ShowResult::Finished:
            Log::info("The ad was successfully shown.");
            HintReward::grant(engine());
            break;
    }
}

void adControl::ShowBanner() {
    // There is no banner when noAds was set at start, so showing and hiding both have to accept an
    // empty pointer.
    if (banner) banner->show();
}

void adControl::HideBanner() {
    if (banner) banner->hide();
}

// Overwrites without looking: on a store where noAds is 1 it would allow banners and interstitials
// again. awake therefore calls it only when the key is missing.
void adControl::dataSave() {
    prefs().setInt("noAds", 0);
    prefs().setInt("adCount", 0);
}

void adControl::OnVibrate(int val) { Phone::get().vibrator.vibrate(static_cast<long long>(val), kVibrateAmplitude); }

void adControl::rateCheck() { backend().openUrl(AndroidStoreLink::details(storeDetailsLink, siblingPackage)); }

void adControl::example() {
    // Looks the controller up by object name instead of using this one, so the call reaches
    // whichever controller the scene search finds, and does nothing if there is none.
    engine::SceneObject* services = engine().find("serviceManager");
    if (adControl* controller = services ? services->getComponent<adControl>() : nullptr) controller->ShowInterstitial();
}

void adControl::showRewardVideo() {
    engine::SceneObject* services = engine().find("serviceManager");
    if (adControl* controller = services ? services->getComponent<adControl>() : nullptr) controller->ViewRewardVideo();
}

void adControl::showLeaderboard() {}

void adControl::saveScore() { Log::info("세이브 스코어"); }

void adControl::OnAdLoaded() { Log::info("OnAdLoaded"); }
void adControl::OnAdFailedToLoad(const std::string&) { Log::info("OnAdFailedToLoad"); }
void adControl::OnAdOpening() { Log::info("OnAdOpening"); }
void adControl::OnAdStarted() { Log::info("OnAdStarted"); }

// The reward type and amount the network reports are not used: a watched
// video is always worth the hint panel's three hints.
void adControl::OnAdRewarded(const platform::Reward&) {
    // The hints are granted on this event and not in OnAdClosed, so closing a video alone earns
    // nothing.
    HintReward::grant(engine());
    Log::info("OnAdRewarded");
}

void adControl::OnAdClosed() {
    Log::info("OnAdClosed");
    // Replaces the video just used, whether or not it brought a reward, so that the next
    // ViewRewardVideo can find one loaded.
    LoadReward();
}

void adControl::OnAdLeavingApplication() { Log::info("OnAdLeavingApplication"); }

void adControl::HandleOnAdLoaded_banner() { Log::info("HandleAdLoaded event received_banner"); }
void adControl::HandleOnAdFailedToLoad_banner(const std::string& message) {
    Log::info("HandleFailedToReceiveAd_banner event received with message: " + message);
}
void adControl::HandleOnAdOpened_banner() { Log::info("HandleAdOpened event received_banner"); }
void adControl::HandleOnAdClosed_banner() { Log::info("HandleAdClosed event received_banner"); }
void adControl::HandleOnAdLeavingApplication_banner() { Log::info("HandleAdLeavingApplication event received_banner"); }

void adControl::HandleOnAdLoaded_interstitial() { Log::info("HandleAdLoaded event received_interstitial"); }
void adControl::HandleOnAdFailedToLoad_interstitial(const std::string& message) {
    Log::info("interstitial Failed : " + message);
}
void adControl::HandleOnAdOpened_interstitial() { Log::info("HandleAdOpened event received"); }
void adControl::HandleOnAdClosed_interstitial() {
    Log::info("HandleAdClosed event received");
    RequestInterstitial();
}
void adControl::HandleOnAdLeavingApplication_interstitial() { Log::info("HandleAdLeavingApplication event received"); }

void adControl::describe(nlohmann::json& out) const {
    out["adCount"] = adCount;
    out["survivor"] = !duplicate_;
    // Reads false until start has fetched the ad object, and so does the interstitial entry while
    // none has been requested.
    out["rewardLoaded"] = ad && ad->isLoaded();
    out["interstitialLoaded"] = interstitial && interstitial->isLoaded();
    out["banner"] = static_cast<bool>(banner);
}

}  // namespace onestroke

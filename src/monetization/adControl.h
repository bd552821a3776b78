#pragma once
// The game's one ad controller, on "serviceManager": starts the ad network and
// the second video service, keeps a bottom banner, an interstitial and a
// rewarded video requested, tries an interstitial on every seventh call, and
// grants the rewarded video's three hints. Also the game's way to the
// vibration motor and the mouse cursor. The first controller of a run wins;
// later copies (every main scene holds one) remove their object at once.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "panels/RewardedVideo.h"
#include "platform/AdNetwork.h"
#include "platform/VideoAdService.h"
#include "puzzle/StrokeEffects.h"

namespace onestroke {

class adControl final : public engine::Component, public StrokeEffects, public RewardedVideo {
public:
    static constexpr int kVibrateAmplitude = 128;

    // Set on the component (from the settings, by the scene builder).
    bool dataReset = false;
    platform::RewardBasedVideoAd* ad = nullptr;
    std::string appId;
    std::string rewardId;
    std::string bannerId;
    std::string interstitialId;
    bool isTest = false;
    std::string deviceId;
    std::shared_ptr<platform::BannerView> banner;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    std::string ovrelAdsId;
    static inline engine::Ref<adControl> adControlS;
    int adCount = 0;
    std::string cursorTexture;
    bool customCursorOn = false;

    void ShowInterstitial() override;
    void ViewRewardVideo() override;
    void OnVibrate(int val) override;
    void ShowOvrelRewarded();
    void ShowOvrelAd();
    void ShowBanner();
    void HideBanner();
    void LoadReward();
    void RequestBanner();
    void RequestInterstitial();
    void initOvrelAds();
    void dataSave();
    void HandleShowResult(platform::ShowResult result);
    void rateCheck();
    void example();
    void showRewardVideo();
    void showLeaderboard();
    void saveScore();

    void OnAdLoaded();
    void OnAdFailedToLoad(const std::string& message);
    void OnAdOpening();
    void OnAdStarted();
    void OnAdRewarded(const platform::Reward& reward);
    void OnAdClosed();
    void OnAdLeavingApplication();
    void HandleOnAdLoaded_banner();
    void HandleOnAdFailedToLoad_banner(const std::string& message);
    void HandleOnAdOpened_banner();
    void HandleOnAdClosed_banner();
    void HandleOnAdLeavingApplication_banner();
    void HandleOnAdLoaded_interstitial();
    void HandleOnAdFailedToLoad_interstitial(const std::string& message);
    void HandleOnAdOpened_interstitial();
    void HandleOnAdClosed_interstitial();
    void HandleOnAdLeavingApplication_interstitial();

    // For rateCheck: the store's details link and the sibling app (settings).
    std::string storeDetailsLink;
    std::string siblingPackage;

    // This copy came after the surviving one and is on its way out.
    bool duplicate() const { return duplicate_; }
    void describe(nlohmann::json& out) const override;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void warnAboutMalformedIdentifiers() const;

    bool duplicate_ = false;
};

}  // namespace onestroke

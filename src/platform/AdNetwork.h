#pragma once
// The ad network's entry points: start it with the app's identifier, take its
// rewarded-video object, make banners and interstitials.
#include <memory>
#include <string>

#include "platform/BannerView.h"
#include "platform/InterstitialAd.h"
#include "platform/RewardBasedVideoAd.h"

namespace platform {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void initialize(const std::string& appId) = 0;
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace platform

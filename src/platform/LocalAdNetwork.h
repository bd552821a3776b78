#pragma once
// The desktop build's ad network. Ad unit identifiers of the wrong form are
// refused at load, as the real network does.
#include "platform/AdNetwork.h"
#include "platform/LocalRewardBasedVideoAd.h"

namespace platform {

class LocalDevice;

class LocalAdNetwork final : public AdNetwork {
public:
    static constexpr const char* kNoFill = "No fill: no test ad is available right now";
    static constexpr const char* kBadUnitId = "Invalid request: the ad unit identifier is malformed";

    explicit LocalAdNetwork(LocalDevice& device) : device_(device), rewarded_(device) {}

    void initialize(const std::string& appId) override;
    RewardBasedVideoAd& rewardBasedVideo() override { return rewarded_; }
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;

    LocalRewardBasedVideoAd& rewarded() { return rewarded_; }

private:
    LocalDevice& device_;
    LocalRewardBasedVideoAd rewarded_;
};

}  // namespace platform

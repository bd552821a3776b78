/*
 * Makes ads tied to the one device and passes the ad unit identifier on unchecked: a malformed one
 * still yields a banner, and is refused only when that banner is told to load.
 */
#include "platform/LocalAdNetwork.h"

#include "engine/Log.h"
#include "platform/LocalBannerView.h"
#include "platform/LocalInterstitialAd.h"

namespace platform {

void LocalAdNetwork::initialize(const std::string& appId) {
    engine::Log::info("Ads: the desktop build's test ad network started for app " + appId);
}

std::shared_ptr<BannerView> LocalAdNetwork::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    return std::make_shared<LocalBannerView>(device_, adUnitId, size, position);
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::createInterstitial(const std::string& adUnitId) {
    return LocalInterstitialAd::make(device_, adUnitId);
}

}  // namespace platform

#pragma once
// One full-screen ad of the ad network: loaded once, shown once.
#include <string>

#include "engine/Event.h"
#include "platform/AdRequest.h"

namespace platform {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    engine::Event<> onAdLoaded;
    engine::Event<const std::string&> onAdFailedToLoad;
    engine::Event<> onAdOpened;
    engine::Event<> onAdClosed;
    engine::Event<> onAdLeavingApplication;
};

}  // namespace platform

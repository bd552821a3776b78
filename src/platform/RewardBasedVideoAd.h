#pragma once
// The ad network's one rewarded-video object for the whole process. Loads and
// shows answer later, on the main thread, through these notifications.
#include <string>

#include "engine/Event.h"
#include "platform/AdRequest.h"

namespace platform {

struct Reward {
    std::string type;
    double amount = 0.0;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;

    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    engine::Event<> onAdLoaded;
    engine::Event<const std::string&> onAdFailedToLoad;
    engine::Event<> onAdOpening;
    engine::Event<> onAdStarted;
    engine::Event<const Reward&> onAdRewarded;
    engine::Event<> onAdClosed;
    engine::Event<> onAdLeavingApplication;
};

}  // namespace platform

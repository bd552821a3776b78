#pragma once
// A banner of the ad network, fixed to one edge of the screen. It shows
// itself once loaded; show and hide change only whether it is seen.
#include <string>

#include "engine/Event.h"
#include "platform/AdRequest.h"

namespace platform {

struct AdSize {
    int width = 320;
    int height = 50;
    // The standard phone banner.
    static constexpr AdSize banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

    engine::Event<> onAdLoaded;
    engine::Event<const std::string&> onAdFailedToLoad;
    engine::Event<> onAdOpened;
    engine::Event<> onAdClosed;
    engine::Event<> onAdLeavingApplication;
};

}  // namespace platform

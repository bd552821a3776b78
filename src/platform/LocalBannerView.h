#pragma once
// The local ad network's banner: a 320 x 50 strip at its edge of the screen,
// marked as a test ad, drawn above the game once loaded. A press on it counts
// as opening the ad and leaving the app, then coming back. Its answers and
// its strip's press are bound to it: a banner the game drops takes its strip
// with it, and what was on its way for it does nothing.
#include <string>

#include "engine/Lifetime.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "platform/BannerView.h"

namespace platform {

class LocalDevice;

class LocalBannerView final : public BannerView {
public:
    // The strip lives on the device layer while the banner does (the game
    // keeps its one banner for the whole run), or until the engine goes.
    LocalBannerView(LocalDevice& device, std::string adUnitId, AdSize size, AdPosition position);
    ~LocalBannerView() override;
    LocalBannerView(const LocalBannerView&) = delete;
    LocalBannerView& operator=(const LocalBannerView&) = delete;

    void loadAd(const AdRequest& request) override;
    void show() override;
    void hide() override;

    // A press on the banner, as the player makes it.
    void press();

    const engine::Lifetime& lifetime() const { return lifetime_; }

private:
    void build();

    LocalDevice& device_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loading_ = false;
    bool loaded_ = false;
    bool hidden_ = false;
    engine::Ref<engine::SceneObject> view_;
    engine::Lifetime lifetime_;  // last: it ends first
};

}  // namespace platform

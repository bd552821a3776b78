#pragma once
// The local ad network's banner: a 320 x 50 strip at its edge of the screen,
// marked as a test ad, drawn above the game once loaded. A press on it counts
// as opening the ad and leaving the app, then coming back.
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "platform/BannerView.h"

namespace platform {

class LocalDevice;

class LocalBannerView final : public BannerView, public std::enable_shared_from_this<LocalBannerView> {
public:
    // The strip lives on the device layer until the engine goes; the game
    // keeps its one banner for the whole run.
    LocalBannerView(LocalDevice& device, std::string adUnitId, AdSize size, AdPosition position);

    void loadAd(const AdRequest& request) override;
    void show() override;
    void hide() override;

    // A press on the banner, as the player makes it.
    void press();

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
};

}  // namespace platform

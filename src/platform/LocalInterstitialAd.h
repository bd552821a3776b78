#pragma once
// The local ad network's interstitial: loaded once, shown once, full screen
// over the game with a close control. It stays alive while it shows, even
// after the game has dropped it for a fresh one, so its closing still reaches
// the game.
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "platform/InterstitialAd.h"

namespace platform {

class LocalDevice;

class LocalInterstitialAd final : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitialAd> {
public:
    LocalInterstitialAd(LocalDevice& device, std::string adUnitId) : device_(device), adUnitId_(std::move(adUnitId)) {}

    void loadAd(const AdRequest& request) override;
    bool isLoaded() const override { return loaded_; }
    void show() override;

    // The close control and the ad's own link, as the player presses them.
    void close();
    void pressAd();

private:
    LocalDevice& device_;
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
    engine::Ref<engine::SceneObject> view_;
};

}  // namespace platform

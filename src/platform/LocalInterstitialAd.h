#pragma once
// The local ad network's interstitial: loaded once, shown once, full screen
// over the game with a close control. Its answers and its controls are bound
// to it (engine/Bound.h): what was on its way for an ad that is gone does
// nothing. The game lets go of one as soon as it shows (it asks for a fresh
// one at once), so an ad dropped while it shows is handed to its view and
// goes with it, once the player has closed it and the game has heard so.
#include <memory>
#include <string>

#include "engine/Lifetime.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "platform/InterstitialAd.h"

namespace platform {

class LocalDevice;

class LocalInterstitialAd final : public InterstitialAd {
public:
    // The game's handle on a new ad.
    static std::shared_ptr<InterstitialAd> make(LocalDevice& device, std::string adUnitId);
    LocalInterstitialAd(const LocalInterstitialAd&) = delete;
    LocalInterstitialAd& operator=(const LocalInterstitialAd&) = delete;

    void loadAd(const AdRequest& request) override;
    bool isLoaded() const override { return loaded_; }
    void show() override;

    // The close control and the ad's own link, as the player presses them.
    void close();
    void pressAd();

    const engine::Lifetime& lifetime() const { return lifetime_; }

private:
    LocalInterstitialAd(LocalDevice& device, std::string adUnitId) : device_(device), adUnitId_(std::move(adUnitId)) {}
    // Where the game's handle ends: the ad goes now, or with its view.
    static void drop(LocalInterstitialAd* ad);

    LocalDevice& device_;
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool closing_ = false;
    engine::Ref<engine::SceneObject> view_;
    engine::Lifetime lifetime_;  // last: it ends first
};

}  // namespace platform

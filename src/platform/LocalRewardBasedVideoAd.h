#pragma once
// The local ad network's rewarded video: a load fills after the load delay
// (or fails, by the fill rate); a show plays a test video that counts down,
// rewards (unless the settings say it does not) and closes. Closing it early
// forfeits the reward, as on a phone. Its answers and its video's ending are
// bound to it: once it is gone they do nothing.
#include "engine/Lifetime.h"
#include "engine/Ref.h"
#include "platform/RewardBasedVideoAd.h"

namespace platform {

class LocalDevice;
class VideoOverlay;

class LocalRewardBasedVideoAd final : public RewardBasedVideoAd {
public:
    explicit LocalRewardBasedVideoAd(LocalDevice& device) : device_(device) {}

    void loadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool isLoaded() const override { return loaded_; }
    void show() override;

    bool loading() const { return loading_; }
    bool showing() const;
    const engine::Lifetime& lifetime() const { return lifetime_; }

private:
    void finish(bool rewarded);

    LocalDevice& device_;
    bool loading_ = false;
    bool loaded_ = false;
    bool testAd_ = false;
    engine::Ref<VideoOverlay> overlay_;
    engine::Lifetime lifetime_;  // last: it ends first
};

}  // namespace platform

#pragma once
// The desktop build's second video-ad service. After initialise it becomes
// ready once its delay has passed (unless the settings keep it unready); a
// show plays a test video with a countdown and a skip control and reports
// once: skipped when the player skips, else the outcome the settings name
// (finished by default). A show that is not ready fails. Its answers and its
// video's ending are bound to it: once it is gone they do nothing.
#include <string>

#include "engine/Lifetime.h"
#include "engine/Ref.h"
#include "platform/VideoAdService.h"

namespace platform {

class LocalDevice;
class VideoOverlay;

class LocalVideoAdService final : public VideoAdService {
public:
    explicit LocalVideoAdService(LocalDevice& device) : device_(device) {}

    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placementId = "") const override;
    void show(const std::string& placementId = "", ShowOptions options = {}) override;

    const engine::Lifetime& lifetime() const { return lifetime_; }

private:
    void getReady();
    void report(const ShowOptions& options, ShowResult result);

    LocalDevice& device_;
    bool initialized_ = false;
    bool preparing_ = false;
    bool ready_ = false;
    std::string gameId_;
    engine::Ref<VideoOverlay> overlay_;
    engine::Lifetime lifetime_;  // last: it ends first
};

}  // namespace platform

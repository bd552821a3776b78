#pragma once
// The second video-ad service: one game identifier, placements by name, and a
// show that reports once how it ended.
#include <functional>
#include <string>

namespace platform {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class VideoAdService {
public:
    virtual ~VideoAdService() = default;

    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // "" is the default placement.
    virtual bool isReady(const std::string& placementId = "") const = 0;
    virtual void show(const std::string& placementId = "", ShowOptions options = {}) = 0;
};

}  // namespace platform

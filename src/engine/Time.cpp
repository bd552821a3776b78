#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(double wallSeconds) {
    double step = 0.0;
    if (fixedStep_) {
        step = *fixedStep_;
    } else {
        if (!wallSeen_) {
            wallSeen_ = true;
            lastWall_ = wallSeconds;
        }
        const double elapsed = std::max(wallSeconds - lastWall_, 0.0);
        step = std::min(elapsed, kMaxDelta);
        lastWall_ = wallSeconds;
    }
    unscaledDeltaTime_ = static_cast<float>(step);
    deltaTime_ = static_cast<float>(step * timeScale_);
    unscaledTime_ += step;
    time_ += step * timeScale_;
    ++frameCount_;
}

}  // namespace engine

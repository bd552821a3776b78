/*
 * Advances the scaled and unscaled clocks by one step per frame, taken from the fixed step or the
 * wall clock.
 */
#include "engine/Time.h"

#include <algorithm>
#include <limits>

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
        // A rest planned to end 2 s after the last frame raises the cap from 0.25 to 2.25 s.
        step = std::min(elapsed, kMaxDelta + std::max(restUntil_ - lastWall_, 0.0));
        lastWall_ = wallSeconds;
    }
    restUntil_ = -std::numeric_limits<double>::infinity();
    const double scaled = paused_ ? 0.0 : step * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(step);
    deltaTime_ = static_cast<float>(scaled);
    unscaledTime_ += step;
    time_ += scaled;
    ++frameCount_;
}

}  // namespace engine

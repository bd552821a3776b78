#include "app/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "sdl/SdlBackend.h"

namespace app {

FramePacer::FramePacer(sdl::SdlBackend& backend, const engine::Engine& engine)
    : backend_(backend), engine_(engine), next_(backend.wallSeconds()) {}

double FramePacer::restSeconds() {
    const double now = backend_.wallSeconds();
    next_ = std::max(next_ + kFrameBudget, now);
    const double frameRest = next_ - now;
    if (engine_.time().fixedStep()) return frameRest;
    const double idle = std::min(engine_.nextWakeSeconds(), engine::Time::kMaxDelta);
    return std::max(frameRest, idle);
}

void FramePacer::afterFrame() {
    const double rest = restSeconds();
    if (rest > kFrameBudget) {
        backend_.waitForInput(rest);
        next_ = backend_.wallSeconds();
        return;
    }
    // A shown frame waited for the display already; one that was not shown
    // (nothing changed) must not spin.
    if (backend_.window().vsync() && backend_.presentedLastFrame()) return;
    if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
}

}  // namespace app

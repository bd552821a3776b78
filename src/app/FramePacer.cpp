#include "app/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "sdl/SdlBackend.h"

namespace app {

FramePacer::FramePacer(sdl::SdlBackend& backend, engine::Engine& engine)
    : backend_(backend), engine_(engine), next_(backend.wallSeconds()), restUntil_(next_) {}

double FramePacer::restSeconds() {
    if (backend_.paused()) return std::numeric_limits<double>::infinity();
    return backend_.hasInput() ? 0.0 : restLeft();
}

double FramePacer::restLeft() { return std::max(restUntil_ - backend_.wallSeconds(), 0.0); }

void FramePacer::frameRan() {
    const double now = backend_.wallSeconds();
    next_ = std::max(next_ + kFrameBudget, now);
    restUntil_ = now;
    if (engine_.time().fixedStep()) return;
    const double idle = engine_.nextWakeSeconds();
    // Where shown frames are logged, so is a rest that only input ends, once
    // after the last frame shown: a test then knows that no frame may come
    // until it gives some.
    const bool forInput = std::isinf(idle);
    if (backend_.presentedLastFrame()) restingForInput_ = false;
    if (forInput && !restingForInput_ && backend_.logsPresents()) engine::Log::info("resting until input");
    restingForInput_ = forInput;
    if (idle <= kFrameBudget) return;
    restUntil_ = now + idle;
    engine_.time().restUntil(restUntil_);
}

void FramePacer::wait() {
    // Paused, the clock stands still and App::step has taken what waited, so
    // this sleeps until something arrives. Never for long: a signal that
    // lands between that step and this wait interrupts no sleep, and its quit
    // must not wait for the window's return.
    if (backend_.paused()) {
        backend_.waitForInput(engine::Time::kMaxDelta);
        return;
    }
    if (const double rest = restLeft(); rest > 0.0) {
        backend_.waitForInput(rest);
        next_ = backend_.wallSeconds();
        return;
    }
    const double now = backend_.wallSeconds();
    // A shown frame waited for the display already; one that was not shown
    // (nothing changed) must not spin.
    if (backend_.window().vsync() && backend_.presentedLastFrame()) return;
    if (next_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(next_ - now));
}

}  // namespace app

#pragma once
// The engine's clocks. Game code reads time only from here, never from the
// wall clock: with a fixed step (scripts, tests) every frame advances exactly
// that much, real time included, so runs repeat exactly.
#include <limits>
#include <optional>

namespace engine {

class Time {
public:
    // Seconds of the current frame, scaled by timeScale.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled seconds since the first frame.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Real seconds the game has lived through since the engine started, blind
    // to timeScale: the sum of the unscaled steps, so a stall counts for at
    // most kMaxDelta here too (a rest for all of it) and real-time waits and
    // real-time tweens, which step by unscaledDeltaTime, always agree.
    double realtimeSinceStartup() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    // While paused, scaled time stands still whatever the time scale says;
    // real time goes on. The time scale is left as it is for afterwards.
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    // Frames begun so far; 1 during the first frame.
    long frameCount() const { return frameCount_; }

    std::optional<double> fixedStep() const { return fixedStep_; }
    void setFixedStep(std::optional<double> seconds) { fixedStep_ = seconds; }

    // Called by the engine as a frame begins, with the backend's wall clock.
    void beginFrame(double wallSeconds);
    // The loop leaves the game alone until `wallSeconds` on that clock
    // (infinity: until input), because nothing would change before: the
    // frame that ends the rest advances the game by all of it, so game time
    // keeps pace with the wall clock without waking to catch up. Only the
    // next frame's step; a rest that runs later than planned counts as a
    // stall from its planned end.
    void restUntil(double wallSeconds) { restUntil_ = wallSeconds; }

    // A long stall (a debugger, a dragged window, a frame late by far)
    // advances the game by at most this.
    static constexpr double kMaxDelta = 0.25;

private:
    std::optional<double> fixedStep_;
    bool wallSeen_ = false;
    double lastWall_ = 0.0;
    double restUntil_ = -std::numeric_limits<double>::infinity();
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.f;
    bool paused_ = false;
    long frameCount_ = 0;
};

}  // namespace engine

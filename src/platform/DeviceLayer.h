#pragma once
// The desktop phone's own layer over the game: a screen canvas that outlives
// every scene and draws above all of the game's canvases, where the local
// services put what a phone would show on top of the app (ads, the
// leaderboard screen), a clock for their delays, and the screen shake that
// stands in for the vibration motor.
//
// Delays run on the engine's unscaled clock, so a script or test with a fixed
// step sees them exactly, and a paused game does not stop an ad's countdown.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Routine.h"

namespace platform {

class DeviceLayer final : public engine::Component {
public:
    static constexpr const char* kName = "DeviceLayer";
    static constexpr int kSortingOrder = 1000;

    // The layer of this engine: made on the first call, persistent.
    static DeviceLayer& of(engine::Engine& engine);

    // Runs `fn` on the main thread once `seconds` of unscaled time have passed
    // (in this frame's update at the earliest). Timers that fall due together
    // run in the order they were set.
    void after(double seconds, std::function<void()> fn);

    // Shakes everything drawn for `seconds`, by up to `pixels` canvas pixels.
    void shake(double seconds, float pixels);
    bool shaking() const { return shakeLeft_ > 0.0; }

    // Runs at the end of every frame, after everything the frame's components
    // asked of the services.
    void setFrameEnd(std::function<void()> hook) { frameEnd_ = std::move(hook); }

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    struct Timer {
        double due;
        long order;
        std::function<void()> fn;
    };
    void runDueTimers();
    void stepShake();
    engine::Routine endFrames();

    std::vector<Timer> timers_;
    long nextOrder_ = 0;
    double shakeLeft_ = 0.0;
    double shakeLength_ = 0.0;
    float shakePixels_ = 0.f;
    std::function<void()> frameEnd_;
};

}  // namespace platform

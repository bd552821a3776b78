#pragma once
// The desktop phone's own layer over the game: a screen canvas that outlives
// every scene and draws above all of the game's canvases, where the local
// services put what a phone would show on top of the app (ads, the
// leaderboard screen), a clock for their delays, and the screen shake that
// stands in for the vibration motor.
//
// What the services show over the whole app covers it, as the phone's own
// screens do: the app gets no keys while it is covered, the back key goes to
// the top cover as a press on its own close control would, and a full-screen
// ad or video pauses the app (its scaled time and its sounds) until it has
// gone.
//
// Delays run on the engine's unscaled clock, so a script or test with a fixed
// step sees them exactly, and a paused game does not stop an ad's countdown.
#include <functional>
#include <string>
#include <vector>

#include "engine/Bound.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace platform {

class DeviceLayer final : public engine::Component {
public:
    static constexpr const char* kName = "DeviceLayer";
    static constexpr int kSortingOrder = 1000;

    // The layer of this engine: made on the first call, persistent.
    static DeviceLayer& of(engine::Engine& engine);

    // Calls `call` on `target` (a member, or a callable bound to it: see
    // engine/Bound.h) on the main thread once `seconds` of unscaled time have
    // passed (in this frame's update at the earliest), unless the target has
    // gone by then. Timers that fall due together run in the order they were
    // set.
    template <class T, class F>
    void after(double seconds, T& target, F call) {
        addTimer(seconds, engine::bound(target, std::move(call)));
    }

    struct Cover {
        bool pausesApp = false;
        // The back key's action: what the view's own close control does.
        std::function<void()> back;
        // Every other key that went down while the view is on top, by name.
        std::function<void(const std::string&)> key = nullptr;
    };
    // `view` covers the app from now until it is destroyed or hidden.
    void cover(engine::SceneObject& view, Cover cover);
    bool covered() const;

    // Shakes everything drawn for `seconds`, by up to `pixels` canvas pixels.
    void shake(double seconds, float pixels);
    bool shaking() const { return shakeLeft_ > 0.0; }

    // Runs at the end of every frame, after everything the frame's components
    // asked of the services, while `target` lives.
    template <class T, class F>
    void setFrameEnd(T& target, F hook) {
        frameEnd_ = engine::bound(target, std::move(hook));
    }

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    struct Covering {
        engine::Ref<engine::SceneObject> view;
        Cover cover;
        bool over() const;
    };
    // The frame's input, before the app sees any of it.
    void routeInput(engine::Input& input);
    void dropGoneCovers();
    // Paused while any cover that pauses is up; the layer only undoes its own pause.
    void pauseApp();

    struct Timer {
        double due;
        long order;
        std::function<void()> fn;
    };
    void addTimer(double seconds, std::function<void()> fn);
    void runDueTimers();
    void stepShake();
    engine::Routine endFrames();

    std::vector<Covering> covers_;  // the top one last
    bool pausing_ = false;
    std::vector<Timer> timers_;
    long nextOrder_ = 0;
    double shakeLeft_ = 0.0;
    double shakeLength_ = 0.0;
    float shakePixels_ = 0.f;
    std::function<void()> frameEnd_;
};

}  // namespace platform

#pragma once
// The whole game on the null backend, as a fresh process: the real scene
// builders, the process-wide records cleared, a fixed step of 1/60 s, an
// in-memory preference store, the committed assets and settings (the
// running platform as given), and the desktop build's phone services (with an
// in-memory leaderboard). Tests drive it the way a player does: frames, time,
// taps on objects, keys.
//
// Before each frame the services' thread is let finish what it was handed,
// so an answer due now lands at the start of the next frame, every run.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/NullBackend.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "platform/LocalDevice.h"
#include "platform/Settings.h"

namespace onestroke::testing {

class GameHarness {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // `settings` are "key=value" changes to the committed settings.
    explicit GameHarness(std::string runningPlatform = "Android", const std::vector<std::string>& settings = {});
    // The same game reading its assets from `assetsDir` (a test's own level
    // file, say).
    GameHarness(std::string runningPlatform, const std::vector<std::string>& settings,
                const std::filesystem::path& assetsDir);
    ~GameHarness();

    engine::Engine& engine() { return engine_; }
    engine::NullBackend& backend() { return backend_; }
    engine::Preferences& prefs() { return prefs_; }
    platform::LocalDevice& device() { return device_; }
    // Changes count from the next scene build.
    platform::Settings& settings() { return settings_; }

    // Opens a scene the way the program does at start ("Boot"), or straight
    // away by name for a test of one scene.
    void open(std::string_view scene);
    void frames(int count);
    // Runs after every frame from now on: a check a test makes all the way.
    void afterEachFrame(std::function<void()> check) { afterEachFrame_ = std::move(check); }
    // Runs frames until `seconds` of real time have passed.
    void wait(double seconds);
    // A press and release at the screen centre of the active object `name`;
    // false when no such object is on screen.
    bool tap(std::string_view name);
    void key(std::string name);

    // A finger on the screen (canvas pixels, origin bottom left, y up); each
    // call runs one frame. `drag` presses at `from`, moves in `steps` equal
    // frames to `to` and lifts there.
    void touchDown(engine::Vec2 at, long long finger = 0);
    void touchMove(engine::Vec2 at, long long finger = 0);
    void touchUp(engine::Vec2 at, long long finger = 0);
    void touchCancel(engine::Vec2 at, long long finger = 0);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps);
    // Where the active object `name` shows on screen; nullopt when it does not.
    std::optional<engine::Vec2> pointOf(std::string_view name) const;

    engine::SceneObject* find(std::string_view name) const { return engine_.find(name); }
    const std::string& scene() const { return engine_.scenes().currentScene(); }

private:
    engine::NullBackend backend_;
    engine::Preferences prefs_;
    engine::Resources resources_;
    platform::Settings settings_;
    platform::LocalDevice device_;
    engine::Engine engine_;
    std::function<void()> afterEachFrame_;
};

}  // namespace onestroke::testing

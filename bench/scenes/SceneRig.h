#pragma once
// The whole game on the real SDL backend, for benchmarks: a fresh data folder,
// the build's assets, the software renderer on SDL's dummy drivers, a fixed
// step of 1/60 s. Every figure is taken beside an empty frame of the same
// backend, so results from different machines can be compared as ratios.
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/GameSetup.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "platform/Settings.h"
#include "sdl/SdlBackend.h"

namespace bench {

class SceneRig {
public:
    SceneRig();
    ~SceneRig();

    engine::Engine& engine() { return *engine_; }
    sdl::SdlBackend& backend() { return *backend_; }

    // Loads a scene by name and runs frames until its fade-in is over.
    void open(std::string_view scene);
    void frames(int count);
    // Seconds one frame takes that draws nothing but the clear colour, the
    // median of a few batches.
    double emptyFrameSeconds();

    // Pointer input through the engine's input path, in canvas pixels (y up).
    void pointerDown(engine::Vec2 at);
    void pointerMove(engine::Vec2 to);
    void pointerUp(engine::Vec2 at);

private:
    std::filesystem::path dir_;
    platform::Settings settings_;
    std::unique_ptr<engine::Preferences> prefs_;
    std::unique_ptr<engine::Resources> resources_;
    std::unique_ptr<sdl::SdlBackend> backend_;
    std::unique_ptr<engine::Engine> engine_;
    app::GameSetup game_;
};

}  // namespace bench

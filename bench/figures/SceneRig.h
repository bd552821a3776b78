#pragma once
// The whole game on the real SDL backend, for benchmarks: a fresh data folder,
// the build's assets, the renderer the figures are taken on (Renderers), no
// vsync, a fixed step of 1/60 s.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // SDL's name of the renderer the game paints with.
    std::string renderer() const;

    // Loads a scene by name and runs frames until its fade-in is over.
    void open(std::string_view scene);
    void frames(int count);

    // The first finger, through the engine's input path, in canvas pixels
    // (y up); each takes effect in the next frame.
    void touchDown(engine::Vec2 at);
    void touchMove(engine::Vec2 to);
    void touchUp(engine::Vec2 at);
    // The screen point of the active object `name`.
    std::optional<engine::Vec2> pointOf(std::string_view name) const;

    // The level with the most nodes and links in the shipped level file (from
    // 0), with its answer: the node numbers of one stroke.
    struct Level {
        int index = 0;
        std::vector<int> answer;
    };
    static Level largestLevel();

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

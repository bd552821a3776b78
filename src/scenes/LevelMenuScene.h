#pragma once
#include "engine/Engine.h"

namespace onestroke {

class LevelSelect;

// "LevelMenu": the level select, driven by the swipe detector.
class LevelMenuScene {
public:
    static constexpr const char* kName = "LevelMenu";
    static void build(engine::Engine& engine);

    // The scene's objects around the level select that `addController` puts
    // on "Canvas", without the swipe detector.
    using AddController = LevelSelect& (*)(engine::SceneObject& canvas);
    static LevelSelect& buildAround(engine::Engine& engine, AddController addController);
};

}  // namespace onestroke

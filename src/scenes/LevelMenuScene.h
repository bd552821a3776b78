#pragma once
#include "engine/Engine.h"

namespace onestroke {

// "LevelMenu": the level select.
class LevelMenuScene {
public:
    static constexpr const char* kName = "LevelMenu";
    static void build(engine::Engine& engine);
};

}  // namespace onestroke

#pragma once
#include "engine/Engine.h"

namespace onestroke {

// "Game": the puzzle board and its panels.
class GameScene {
public:
    static constexpr const char* kName = "Game";
    static void build(engine::Engine& engine);
};

}  // namespace onestroke

#pragma once
#include "engine/Engine.h"
#include "platform/Settings.h"

namespace onestroke {

// "Game": the puzzle board and its panels.
class GameScene {
public:
    static constexpr const char* kName = "Game";
    static void build(engine::Engine& engine, const platform::Settings& settings);
};

}  // namespace onestroke

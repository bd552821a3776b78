#pragma once
#include "engine/Engine.h"

namespace onestroke {

// "MainMenu": the title screen.
class MainMenuScene {
public:
    static constexpr const char* kName = "MainMenu";
    static void build(engine::Engine& engine);
};

}  // namespace onestroke

#pragma once
#include "engine/Engine.h"

namespace onestroke {

// "Boot", the app's first scene: the boot component and the audio host "music".
// Nothing of the game loads it by name; the program opens it first.
class BootScene {
public:
    static constexpr const char* kName = "Boot";
    static void build(engine::Engine& engine);
};

}  // namespace onestroke

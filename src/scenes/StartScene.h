#pragma once
#include "engine/Engine.h"

namespace onestroke {

// The app's first scene: the boot component and the audio host "music".
class StartScene {
public:
    static void build(engine::Engine& engine);
};

}  // namespace onestroke

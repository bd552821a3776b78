#pragma once
// The first scene the program opens, until the game's own scenes take over:
// a few shapes, a title, a button that counts taps, a dimmed button and a
// toggle, so that drawing, input, sound and scripts can be seen working.
#include "engine/Engine.h"

class BootScene {
public:
    static constexpr const char* kName = "Boot";

    static void build(engine::Engine& engine);
};

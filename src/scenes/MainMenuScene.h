#pragma once
#include "engine/Engine.h"
#include "platform/Settings.h"

namespace onestroke {

// "MainMenu": the title screen. Its store links and the platform check come
// from the build's settings.
class MainMenuScene {
public:
    static constexpr const char* kName = "MainMenu";
    static void build(engine::Engine& engine, const platform::Settings& settings);
};

}  // namespace onestroke

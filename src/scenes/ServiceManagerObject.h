#pragma once
// What the ads and the game services put into the scenes: the object
// "serviceManager" (every scene has one; the first of the run survives), and
// the main menu's rank button with the player's picture, the house-ad panel
// and the rate window.
#include "engine/Engine.h"
#include "platform/Settings.h"

namespace onestroke {

class ServiceManagerObject {
public:
    static constexpr const char* kName = "serviceManager";

    // "serviceManager" with adControl and PlayService, their values from the
    // settings.
    static engine::SceneObject& build(engine::Engine& engine, const platform::Settings& settings);

    // Into the main menu's canvas, before its fade cover.
    static void buildMenuParts(engine::SceneObject& canvas, const platform::Settings& settings);
};

}  // namespace onestroke

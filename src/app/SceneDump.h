#pragma once
// The scene as one JSON object, for scripts' `dump`: what tests and reviewers
// read instead of looking at the screen.
#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace app {

class SceneDump {
public:
    // `gameData` is the game's own state, shown as it is.
    static nlohmann::json build(const engine::Engine& engine, nlohmann::json gameData);
    static nlohmann::json describeObject(const engine::Engine& engine, const engine::SceneObject& object);
};

}  // namespace app

#pragma once
// The game's four scenes under the names the game loads them by.
#include "engine/SceneManager.h"

namespace onestroke {

class GameScenes {
public:
    static constexpr const char* kBoot = "Boot";
    static void registerAll(engine::SceneManager& scenes);
};

}  // namespace onestroke

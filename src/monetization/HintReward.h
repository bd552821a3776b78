#pragma once
// The reward of a watched video: three hints, through the hint panel of the
// game scene. A reward that arrives while no game scene is open (the player
// left during the video) is not lost: the hints go straight to the store and
// the next board loads them.
#include "engine/Engine.h"

namespace onestroke {

class HintReward {
public:
    static constexpr int kHints = 3;
    static void grant(engine::Engine& engine);
};

}  // namespace onestroke

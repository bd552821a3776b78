#pragma once
// Controls in the scenes bound to the ads and the leaderboard, looked up on
// "serviceManager" at each press.
#include "engine/Component.h"

namespace onestroke {

class buttonControl final : public engine::Component {
public:
    void showIntistitial();
    void viewRewardVideo();
    void showOvrelRewardVideo();
    void showOvrelAd();
    void showLeaderboard();
    void reportScore(int val);
};

}  // namespace onestroke

#pragma once
// Controls in the scenes bound to the ad controller, the game services, the
// coin counter, the opt-in and the data reset. Nothing is cached: each press
// looks "serviceManager" up again.
#include <string>

#include "engine/Component.h"

namespace onestroke {

class basicControl final : public engine::Component {
public:
    static constexpr int kVibrateAmplitude = 128;

    // The maker's page on the social network (a setting).
    std::string socialPageLink;

    void showLeaderboard();
    void viewRewardVideo();
    void dataReset();
    void addCoin(int val);
    void rankButtonOn();
    void OnVibrate(int val);
    void goFacebook();
};

}  // namespace onestroke

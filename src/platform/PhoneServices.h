#pragma once
// Everything the phone gives the game, as the game's components reach it.
#include "platform/AdNetwork.h"
#include "platform/GameServices.h"
#include "platform/Settings.h"
#include "platform/SocialApi.h"
#include "platform/VideoAdService.h"
#include "platform/Vibrator.h"

namespace platform {

struct PhoneServices {
    AdNetwork& ads;
    VideoAdService& videoAds;
    GameServices& gameServices;
    // The social API: the default platform until the game services activate.
    SocialApi& social;
    Vibrator& vibrator;
    const Settings& settings;
};

}  // namespace platform

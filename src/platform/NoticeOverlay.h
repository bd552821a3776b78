#pragma once
// A notice of the stand-in services: a card with a title, a few lines and a
// close control, over the game until the player closes it. For what the
// player must know about the services' own data, such as a leaderboard file
// that had to be set aside.
#include <string>

#include "engine/SceneObject.h"

namespace platform {

class DeviceLayer;

class NoticeOverlay {
public:
    static constexpr const char* kName = "ServicesNotice";

    static engine::SceneObject& show(DeviceLayer& layer, const std::string& title, const std::string& body);
};

}  // namespace platform

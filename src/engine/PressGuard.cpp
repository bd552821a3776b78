/*
 * Guards by comparing real time with a stamp taken on enable.
 */
#include "engine/PressGuard.h"

#include <nlohmann/json.hpp>

#include "engine/Time.h"

namespace engine {

bool PressGuard::guarding() const {
    return isActiveAndEnabled() && time().realtimeSinceStartup() < shownAt_ + seconds_;
}

// Re-enabling restarts the window: stamped at 10.0, the default 0.5 ends it at 10.5.
void PressGuard::onEnable() { shownAt_ = time().realtimeSinceStartup(); }

void PressGuard::describe(nlohmann::json& out) const { out["guarding"] = guarding(); }

}  // namespace engine

#pragma once
// Helpers for the tests of the ads and game services: the components on
// "serviceManager", and the order of lines in the log.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "monetization/PlayService.h"
#include "monetization/adControl.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalVibrator.h"
#include "platform/LocalVideoAdService.h"
#include "platform/SocialRouter.h"
#include "support/GameHarness.h"

namespace onestroke::testing {

inline adControl* ads(GameHarness& game) {
    engine::SceneObject* object = game.find("serviceManager");
    return object ? object->getComponent<adControl>() : nullptr;
}

inline PlayService* play(GameHarness& game) {
    engine::SceneObject* object = game.find("serviceManager");
    return object ? object->getComponent<PlayService>() : nullptr;
}

// Where the first line containing `text` stands in the log; -1 if none.
inline int lineOf(const engine::Log::Capture& log, std::string_view text) {
    const std::vector<std::string> lines = log.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

inline int count(const engine::Log::Capture& log, std::string_view text) {
    const std::vector<std::string> lines = log.lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

}  // namespace onestroke::testing

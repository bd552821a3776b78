#pragma once
// The components on "serviceManager", found at the moment of use; nullptr
// (with a line in the log) when the scene has none.
#include <string_view>

#include "engine/Engine.h"

namespace onestroke {

class adControl;
class PlayService;

class ServiceLookup {
public:
    static constexpr const char* kObjectName = "serviceManager";

    static adControl* ads(const engine::Engine& engine, std::string_view wanted);
    static PlayService* play(const engine::Engine& engine, std::string_view wanted);
};

}  // namespace onestroke

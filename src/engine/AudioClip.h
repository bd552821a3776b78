#pragma once
// A loaded sound, known by its resource path ("sound/click").
#include <string>

#include "engine/Backend.h"

namespace engine {

struct AudioClip {
    std::string path;
    ClipId id = -1;

    // The last part of the path: "click" for "sound/click".
    std::string name() const { return path.substr(path.find_last_of('/') + 1); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine

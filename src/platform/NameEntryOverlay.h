#pragma once
// How the player chooses the name the shared board shows. In a page it is
// the browser's own prompt, which every phone can type into; on the desktop
// a small card over the game that takes the keyboard: letters, digits and
// spaces, Backspace, Return to save, Escape to leave the name as it is. The
// server has the last word on what a name may be, and says why it refuses.
#include <functional>
#include <string>

#include "engine/SceneObject.h"

namespace platform {

class DeviceLayer;

class NameEntryOverlay {
public:
    static constexpr const char* kName = "NameEntryScreen";
    static constexpr std::size_t kMaxLength = 20;

    // Asks for a name, starting from `current`; `save` runs with the name
    // the player confirmed, never when they left it.
    static void ask(DeviceLayer& layer, const std::string& current, std::function<void(std::string)> save);

    // What key `key` (as the input names keys: "A", "7", "Space",
    // "Backspace") does to `text`; false when it types nothing.
    static bool type(std::string& text, const std::string& key);

private:
    static engine::SceneObject& show(DeviceLayer& layer, const std::string& current,
                                     std::function<void(std::string)> save);
};

}  // namespace platform

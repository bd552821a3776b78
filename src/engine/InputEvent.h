#pragma once
// Raw input as a backend (or a script) delivers it. The engine's Input turns a
// frame's worth of these into pointer, touch and key state. Positions are in
// canvas pixels, origin bottom left, y up: the backend has already undone the
// window's scale and letterbox.
#include <string>

#include "engine/Math.h"

namespace engine {

struct InputEvent {
    enum class Type {
        MouseDown,    // left button; the mouse is also touch 0
        MouseMove,
        MouseUp,
        TouchDown,    // a real finger
        TouchMove,
        TouchUp,
        TouchCancel,
        Key,          // a key went down; `key` names it ("Escape", "0", "C", "F11", ...)
        Quit,         // window closed, SIGINT/SIGTERM, or the game asked to exit
    };
    Type type = Type::MouseMove;
    Vec2 position;
    long long fingerId = 0;
    std::string key;
};

}  // namespace engine

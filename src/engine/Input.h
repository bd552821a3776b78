#pragma once
// One frame's input, built from the raw events of the backend and of scripts.
// Positions are canvas pixels, origin bottom left, y up.
//
// Every contact with the screen is a touch. The mouse's left button is one
// too: it is turned into a touch here and nowhere else, flagged as emulated,
// and takes id 0 unless a finger already holds it. The pointer follows the
// contact that pressed first, until it is lifted; without a contact it
// follows the mouse.
//
// A contact changes phase at most once a frame: a press and release that
// arrive together show as Began in one frame and Ended in the next, so no tap
// is lost however fast it is.
//
// A frame sees where a contact ended up and also the way it went: a quick
// finger on a slow frame crosses things that neither its last position nor
// its next one touches.
#include <string>
#include <string_view>
#include <vector>

#include "engine/InputEvent.h"
#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
    bool emulated = false;  // the mouse
};

struct Pointer {
    Vec2 position;
    // Every position the pointer was reported at during the frame, in order:
    // where it stood when the frame before ended (or where it went down), then
    // each move, ending at `position`. One point when it did not move.
    std::vector<Vec2> path;
    bool pressed = false;
    bool wentDown = false;
    bool wentUp = false;
    // With wentUp: the contact was cancelled (the window or app lost it), not
    // lifted. The press ends where the contact last was and clicks nothing.
    bool cancelled = false;
};

class Input {
public:
    const Pointer& pointer() const { return pointer_; }
    // Contacts in the order they began; an ended one shows for one frame.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    // Keys that went down this frame, by name ("Escape", "0", "C").
    bool keyDown(std::string_view key) const;
    const std::vector<std::string>& keysDown() const { return keysDown_; }
    // This frame's keys, taken away from everything that reads them later.
    std::vector<std::string> takeKeys();
    // The window was closed or the process was asked to stop.
    bool quitEvent() const { return quit_; }

    // Called by the engine once a frame with the events that arrived since the
    // last frame; events that must wait for the next frame stay in `events`.
    void beginFrame(std::vector<InputEvent>& events);

private:
    struct Contact {
        bool mouse = false;
        long long finger = 0;
        Touch touch;
        std::vector<Vec2> trail;  // this frame's positions, as the pointer's path
        bool changed = false;     // phase already set this frame
    };

    Contact* findContact(bool mouse, long long finger);
    int freeId() const;
    // False when the event has to wait for the next frame.
    bool apply(const InputEvent& event);
    void updatePointer();

    std::vector<Contact> contacts_;
    std::vector<Touch> touches_;
    std::vector<std::string> keysDown_;
    Pointer pointer_;
    bool pointerHeld_ = false;
    bool pointerMouse_ = false;
    long long pointerFinger_ = 0;
    bool quit_ = false;
};

}  // namespace engine

#pragma once
// Turns SDL's events into the engine's input events: window pixels become
// canvas pixels, the left mouse button is the pointer, fingers are touches,
// and the platform's back button is reported as Escape, the key the game
// treats as back.
#include <map>
#include <vector>

#include <SDL.h>

#include "engine/InputEvent.h"
#include "sdl/Letterbox.h"

namespace sdl {

class EventMapper {
public:
    // Window size in SDL's window coordinates and the drawable size in pixels;
    // they differ on HiDPI screens.
    void setGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight);

    // Appends what `event` means to the game; most events mean nothing.
    void map(const SDL_Event& event, std::vector<engine::InputEvent>& out);

    // While set, the mouse and fingers mean nothing (a script holds the
    // pointer); keys and quitting still do.
    void setPointerIgnored(bool ignored) { pointerIgnored_ = ignored; }

    const Letterbox& letterbox() const { return letterbox_; }

private:
    engine::Vec2 fromWindow(int x, int y) const;
    engine::Vec2 fromFinger(float x, float y) const;
    void cancelFingers(std::vector<engine::InputEvent>& out);

    Letterbox letterbox_{engine::Screen::kWidth, engine::Screen::kHeight};
    float pixelsPerPointX_ = 1.f;
    float pixelsPerPointY_ = 1.f;
    int outputWidth_ = engine::Screen::kWidth;
    int outputHeight_ = engine::Screen::kHeight;
    bool pointerIgnored_ = false;
    // Fingers that went down and are not up yet, where each was last, so that
    // losing the window can cancel each of them where it is.
    std::map<SDL_FingerID, engine::Vec2> fingers_;
};

}  // namespace sdl

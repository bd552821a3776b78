#pragma once
// Whether the game is away from the player: its window hidden or minimised
// (the browser's tab in the background), or, where that counts too, without
// the input focus (the browser's page behind another window), or a phone
// held on its side (the page asks for it upright over the game). While away the
// game runs no frames and its sound is paused, and its clock stands still,
// so nothing moves on while nobody looks.
#include <SDL.h>

namespace sdl {

class WindowPause {
public:
    explicit WindowPause(bool pauseWithoutFocus) : withoutFocus_(pauseWithoutFocus) {}

    // Takes one window event (SDL_WINDOWEVENT_*) that arrived at `now`
    // (seconds of the wall clock); true when it paused or resumed the game.
    bool onWindowEvent(Uint8 event, double now);
    // The phone was turned on its side (true) or upright; true when that
    // paused or resumed the game.
    bool onSideways(bool sideways, double now);

    bool paused() const { return hidden_ || minimized_ || unfocused_ || sideways_; }
    // Wall-clock seconds spent paused up to `now`.
    double pausedSeconds(double now) const { return paused() ? spent_ + (now - since_) : spent_; }

private:
    // Books a pause that began or ended at `now`; whether one did.
    bool changed(bool before, double now);

    bool withoutFocus_;
    bool hidden_ = false;
    bool minimized_ = false;
    bool unfocused_ = false;
    bool sideways_ = false;
    double since_ = 0.0;  // when the current pause began
    double spent_ = 0.0;  // in pauses that ended
};

}  // namespace sdl

/*
 * Folds four reasons to be away into one paused state and times it. Both entry points read
 * paused() before touching a flag and pass that to changed(), which books time only when the
 * combined state flips.
 */
#include "sdl/WindowPause.h"

namespace sdl {

bool WindowPause::onSideways(bool sideways, double now) {
    const bool before = paused();
    sideways_ = sideways;
    return changed(before, now);
}

bool WindowPause::onWindowEvent(Uint8 event, double now) {
    const bool before = paused();
    switch (event) {
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            unfocused_ = withoutFocus_;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            break;
        default:
            return false;
    }
    return changed(before, now);
}

bool WindowPause::changed(bool before, double now) {
    // Overlapping reasons count once: hidden at 10, minimised at 12, shown at 15 and restored at
    // 20 books 10 seconds.
    if (paused() == before) return false;
    if (paused()) {
        since_ = now;
    } else {
        spent_ += now - since_;
    }
    return true;
}

}  // namespace sdl

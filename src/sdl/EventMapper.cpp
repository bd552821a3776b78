/*
 * Converts pointer positions to canvas coordinates through one Letterbox and keeps a table of the
 * fingers that are down. Both conversions use the factors setGeometry() stores, so it has to run
 * again when the window or the drawable changes size. map() appends nothing, one event or, when
 * fingers are cancelled, several for one SDL event. The finger table decides whether a motion or a
 * lift is reported, so a cancelled touch stays silent until its finger goes down again.
 */
#include "sdl/EventMapper.h"

#include <algorithm>
#include <string>

namespace sdl {

using engine::InputEvent;

namespace {

InputEvent event(InputEvent::Type type, engine::Vec2 position = {}, long long fingerId = 0, std::string key = {}) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.fingerId = fingerId;
    e.key = std::move(key);
    return e;
}

}  // namespace

void EventMapper::setGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    letterbox_ = Letterbox(outputWidth, outputHeight);
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    // Output pixels per window unit: 1600 over 800 gives 2. The lower bound of 1 keeps a window of
    // zero size from dividing by zero.
    pixelsPerPointX_ = static_cast<float>(outputWidth) / std::max(windowWidth, 1);
    pixelsPerPointY_ = static_cast<float>(outputHeight) / std::max(windowHeight, 1);
}

engine::Vec2 EventMapper::fromWindow(int x, int y) const {
    // The half aims at the middle of the window pixel: at 2 output pixels per unit, x = 10 covers
    // 20 to 22 and becomes 21.
    return letterbox_.toCanvas((x + 0.5f) * pixelsPerPointX_, (y + 0.5f) * pixelsPerPointY_);
}

engine::Vec2 EventMapper::fromFinger(float x, float y) const {
    // SDL reports fingers as fractions of the window, 0 to 1, so they scale by the output size
    // directly.
    return letterbox_.toCanvas(x * outputWidth_, y * outputHeight_);
}

void EventMapper::cancelFingers(std::vector<InputEvent>& out) {
    for (const auto& [id, position] : fingers_) {
        out.push_back(event(InputEvent::Type::TouchCancel, position, static_cast<long long>(id)));
    }
    // With the table empty, a later motion or lift of these fingers finds no entry and map() drops
    // it.
    fingers_.clear();
}

void EventMapper::map(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (pointerIgnored_) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                return;
            default:
                break;
        }
    }
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(event(InputEvent::Type::Quit));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also report fingers as a mouse; the finger events
            // already carry them.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            out.push_back(event(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp,
                                fromWindow(e.button.x, e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.push_back(event(InputEvent::Type::MouseMove, fromWindow(e.motion.x, e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: {
            const bool down = e.type == SDL_FINGERDOWN;
            // No entry means the finger's press was not recorded or its touch was already
            // cancelled.
            if (!down && !fingers_.contains(e.tfinger.fingerId)) break;
            const engine::Vec2 at = fromFinger(e.tfinger.x, e.tfinger.y);
            // Inserts on a press and overwrites on a motion, so a cancel reports the latest
            // position.
            fingers_[e.tfinger.fingerId] = at;
            out.push_back(event(down ? InputEvent::Type::TouchDown : InputEvent::Type::TouchMove, at,
                                static_cast<long long>(e.tfinger.fingerId)));
            break;
        }
        case SDL_FINGERUP:
            // erase() returns 0 for a finger already cancelled, which keeps that touch from ending
            // twice.
            if (fingers_.erase(e.tfinger.fingerId) == 0) break;
            out.push_back(event(InputEvent::Type::TouchUp, fromFinger(e.tfinger.x, e.tfinger.y),
                                static_cast<long long>(e.tfinger.fingerId)));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            cancelFingers(out);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelFingers(out);
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            // Tested before the name lookup, which would report this key under SDL's own name for
            // it.
            if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                out.push_back(event(InputEvent::Type::Key, {}, 0, "Escape"));
                break;
            }
            const std::string name = SDL_GetKeyName(e.key.keysym.sym);
            // SDL gives an empty name to a key it has no name for.
            if (!name.empty()) out.push_back(event(InputEvent::Type::Key, {}, 0, name));
            break;
        }
        default:
            break;
    }
}

}  // namespace sdl

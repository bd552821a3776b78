/*
 * Turns the first touch into page drags and releases for the level select on "Canvas". Began
 * resets the swipe, Moved passes each step on to move, and Ended or Cancelled hands a force to
 * swipePage, which settles the pages.
 */
#include "menus/SwipeHandler.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "menus/LevelMenu.h"

namespace onestroke {

namespace {
// Screen y is kept in z, and describe reads it back from there.
engine::Vec3 flat(engine::Vec2 screen) { return {screen.x, 0.f, screen.y}; }
}  // namespace

void SwipeHandler::start() {
    engine::SceneObject* canvas = engine().find("Canvas");
    levelMenu = canvas ? canvas->getComponent<LevelMenu>() : nullptr;
    if (!levelMenu) engine::Log::error("swipe: no level select on \"Canvas\"; swipes turn no pages");
}

void SwipeHandler::update() {
    if (input().touchCount() == 0) return;
    const engine::Touch& touch = input().touch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            startTime = static_cast<float>(time().time());
            finalPosition = {};
            length = 0.f;
            SW = false;
            startpos = flat(touch.position);
            oldpos = startpos;
            break;
        case engine::TouchPhase::Moved: {
            SW = true;
            const engine::Vec3 p = flat(touch.position);
            // A purely vertical step moves nothing, though vertical travel does add to the length
            // of a slanted one.
            if (handleSwipes && p.x != oldpos.x) {
                const engine::Vec3 d = p - oldpos;
                // The two sign changes cancel, so pages follow the finger: a step of 50 to the
                // right in a 0.02 s frame gives s = -0.2 and a move of 40.
                float s = 0.2f * d.length() * time().deltaTime();
                if (!(d.x < 0.f)) s = -s;
                if (levelMenu) levelMenu->move(s * -200.f);
            }
            // Updated even while handleSwipes is off, so switching it on in mid-touch causes no
            // jump.
            oldpos = p;
            break;
        }
        case engine::TouchPhase::Cancelled:
            SW = false;
            lastForce_ = kCancelForce;
            // A cancelled touch must also reach swipePage, or dragged pages would stay where they
            // are and isMoving would stay set.
            if (levelMenu) levelMenu->swipePage(kCancelForce);
            break;
        case engine::TouchPhase::Stationary:
            SW = false;
            break;
        case engine::TouchPhase::Ended:
            release(flat(touch.position));
            break;
    }
}

// The force is the swipe's length weighted by this frame's time, over the
// swipe's duration; only whether its size reaches 1 decides the page turn.
void SwipeHandler::release(const engine::Vec3& position) {
    endpos = position;
    finalPosition = endpos - startpos;
    length = 0.35f * finalPosition.length() * time().deltaTime();
    if (finalPosition.x < 0.f) length = -length;
    // A clock that stood still (time scale 0) gives no duration and no force.
    const float duration = static_cast<float>(time().time()) - startTime;
    // A swipe of 300 released in a 0.02 s frame has length 2.1. Over 0.5 s that is a force of 4.2,
    // over 3 s only 0.7, which counts as weak.
    const float force = duration > 0.f ? length / duration : 0.f;
    lastForce_ = std::clamp(force, -maxForce, maxForce);
    if (levelMenu) levelMenu->swipePage(lastForce_);
}

void SwipeHandler::describe(nlohmann::json& out) const {
    out["handleSwipes"] = handleSwipes;
    out["maxForce"] = maxForce;
    out["SW"] = SW;
    out["length"] = length;
    out["startTime"] = startTime;
    out["isSwiping"] = isSwiping();
    out["lastForce"] = lastForce_;
    out["startpos"] = {startpos.x, startpos.z};
    out["endpos"] = {endpos.x, endpos.z};
}

}  // namespace onestroke

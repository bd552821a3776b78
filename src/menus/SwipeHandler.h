#pragma once
// Turns the first touch on the screen into page movement of the level
// select on "Canvas": while the finger moves the pages follow it, and when
// it lifts, a release force from the whole swipe decides the page turn. A
// touch the system cancels counts as a strong release. Only the first touch
// counts; the mouse reaches it as that touch.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace onestroke {

class LevelMenu;

class SwipeHandler final : public engine::Component {
public:
    // The release force a cancelled touch hands over, whatever maxForce is.
    static constexpr float kCancelForce = 15.f;

    bool handleSwipes = true;
    float maxForce = 15.f;
    // Positions are (x, 0, y) in screen pixels.
    engine::Vec3 finalPosition;
    engine::Vec3 startpos;
    engine::Vec3 endpos;
    engine::Vec3 oldpos;
    float length = 0.f;
    float startTime = 0.f;
    bool SW = false;
    engine::Ref<LevelMenu> levelMenu;

    bool isSwiping() const { return SW || length != 0.f; }

    // The force handed over at the last release, for dumps and tests.
    float lastForce() const { return lastForce_; }

    void describe(nlohmann::json& out) const override;

protected:
    void start() override;
    void update() override;

private:
    void release(const engine::Vec3& position);

    float lastForce_ = 0.f;
};

}  // namespace onestroke

#pragma once
// A flat pickable shape on its object, in the object's local x-y plane.

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Collider : public Component {
public:
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset) { offset_ = offset; }

    // Whether a world point (at the object's depth) lies inside.
    virtual bool containsWorldPoint(Vec3 point) const = 0;
    // How far along the straight way from `from` to `to` (world points at the
    // object's depth) it first comes inside: 0 when it starts inside, 1 when
    // only its end is; nullopt when it never does.
    virtual std::optional<float> entryAlong(Vec3 from, Vec3 to) const = 0;
    // Axis-aligned world bounds in the x-y plane.
    virtual Rect worldBounds() const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;

private:
    Vec2 offset_;
};

}  // namespace engine

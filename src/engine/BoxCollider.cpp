/*
 * Tests points and straight moves against a box that turns and scales with its object. Both tests
 * carry world points into local space through the inverse matrix and compare them with half the
 * size around the offset. The bounds go the other way, taking local corners out to world space.
 */
#include "engine/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace engine {

bool BoxCollider::containsWorldPoint(Vec3 point) const {
    const Vec3 local = sceneObject().worldMatrix().invert(point, {1e30f, 1e30f, 0.f});
    return std::abs(local.x - offset().x) <= size_.x * 0.5f && std::abs(local.y - offset().y) <= size_.y * 0.5f;
}

std::optional<float> BoxCollider::entryAlong(Vec3 from, Vec3 to) const {
    if (containsWorldPoint(from)) return 0.f;
    // An affine map keeps a straight way straight: clip it in the box's own
    // frame, where the box is upright.
    const Affine m = sceneObject().worldMatrix();
    const Vec3 a = m.invert(from, {1e30f, 1e30f, 0.f});
    const Vec3 b = m.invert(to, {1e30f, 1e30f, 0.f});
    float enter = 0.f, leave = 1.f;
    const float starts[2] = {a.x - offset().x, a.y - offset().y};
    const float moves[2] = {b.x - a.x, b.y - a.y};
    const float halves[2] = {size_.x * 0.5f, size_.y * 0.5f};
    for (int axis = 0; axis < 2; ++axis) {
        // No movement on this axis would mean dividing by zero below; the way either stays between
        // the two sides throughout or misses the box.
        if (moves[axis] == 0.f) {
            if (std::abs(starts[axis]) > halves[axis]) return std::nullopt;
            continue;
        }
        // Going from -3 to 1 with a half size of 1, t0 is 2 / 4 = 0.5 and t1 is 4 / 4 = 1, so the
        // way enters halfway along.
        float t0 = (-halves[axis] - starts[axis]) / moves[axis];
        float t1 = (halves[axis] - starts[axis]) / moves[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

Rect BoxCollider::worldBounds() const {
    const Affine m = sceneObject().worldMatrix();
    const Vec2 h{size_.x * 0.5f, size_.y * 0.5f};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // Under a rotation any corner can be the extreme one, so two opposite corners would not do.
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
        const Vec3 p = m.apply({offset().x + corner.x, offset().y + corner.y, 0.f});
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine

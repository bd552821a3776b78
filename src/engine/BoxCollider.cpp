/*
 * Tests points in the box's own space and measures bounds in the world's.
 */
#include "engine/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace engine {

bool BoxCollider::containsWorldPoint(Vec3 point) const {
    // On an object scaled flat, the huge fallback stays in x and y, so the box is never hit.
    const Vec3 local = sceneObject().worldMatrix().invert(point, {1e30f, 1e30f, 0.f});
    return std::abs(local.x - offset().x) <= size_.x * 0.5f && std::abs(local.y - offset().y) <= size_.y * 0.5f;
}

Rect BoxCollider::worldBounds() const {
    const Affine m = sceneObject().worldMatrix();
    const Vec2 h{size_.x * 0.5f, size_.y * 0.5f};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // All four corners are needed once the object turns: a unit square at 45 degrees spans about
    // 1.41 each way.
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

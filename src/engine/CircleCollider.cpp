/*
 * Tests points and gives bounds against a circle worked out afresh from the object's world matrix
 * on each call, so it follows the object without being told.
 */
#include "engine/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace engine {
namespace {

struct WorldCircle {
    Vec2 center;
    float radius;
};

WorldCircle worldCircle(const SceneObject& object, Vec2 offset, float radius) {
    const Affine m = object.worldMatrix();
    const Vec3 c = m.apply({offset.x, offset.y, 0.f});
    const Vec3 s = m.scale();
    // The absolute values keep the radius positive on a mirrored object: radius 0.5 at scale (2,
    // -3) gives 1.5.
    return {{c.x, c.y}, radius * std::max(std::abs(s.x), std::abs(s.y))};
}

}  // namespace

bool CircleCollider::containsWorldPoint(Vec3 point) const {
    const WorldCircle c = worldCircle(sceneObject(), offset(), radius_);
    // Depth is ignored, and a point exactly on the edge counts as inside.
    return (Vec2{point.x, point.y} - c.center).length() <= c.radius;
}

Rect CircleCollider::worldBounds() const {
    const WorldCircle c = worldCircle(sceneObject(), offset(), radius_);
    return {c.center.x - c.radius, c.center.y - c.radius, 2.f * c.radius, 2.f * c.radius};
}

}  // namespace engine

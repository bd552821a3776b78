/*
 * Builds a world-space circle afresh from the object's matrix on each call, then tests points,
 * moves and bounds against it in x and y alone, ignoring z.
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
    // Radius 0.5 under scale (2, -3) gives 1.5; without abs a mirrored axis would lose to the
    // smaller one.
    return {{c.x, c.y}, radius * std::max(std::abs(s.x), std::abs(s.y))};
}

}  // namespace

bool CircleCollider::containsWorldPoint(Vec3 point) const {
    const WorldCircle c = worldCircle(sceneObject(), offset(), radius_);
    return (Vec2{point.x, point.y} - c.center).length() <= c.radius;
}

std::optional<float> CircleCollider::entryAlong(Vec3 from, Vec3 to) const {
    const WorldCircle c = worldCircle(sceneObject(), offset(), radius_);
    const Vec2 f = Vec2{from.x, from.y} - c.center;
    if (f.length() <= c.radius) return 0.f;
    const Vec2 d{to.x - from.x, to.y - from.y};
    const float a = d.x * d.x + d.y * d.y;
    // The start is already known to be outside, so a way of no length never enters, and a must not
    // be zero in the division below.
    if (a == 0.f) return std::nullopt;
    // |f + t d| = r: the smaller root is where the way comes in.
    const float b = f.x * d.x + f.y * d.y;
    const float disc = b * b - a * (f.x * f.x + f.y * f.y - c.radius * c.radius);
    if (disc < 0.f) return std::nullopt;
    // With f = (-3, 0), d = (4, 0) and radius 1, a is 16, b is -12 and disc is 16, so t = (12 - 4)
    // / 16 = 0.5.
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.f || t > 1.f) return std::nullopt;
    return t;
}

Rect CircleCollider::worldBounds() const {
    const WorldCircle c = worldCircle(sceneObject(), offset(), radius_);
    return {c.center.x - c.radius, c.center.y - c.radius, 2.f * c.radius, 2.f * c.radius};
}

}  // namespace engine

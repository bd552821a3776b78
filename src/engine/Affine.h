#pragma once
// The placement of an object in its parent's space, or in the world: a 2D
// affine map in the plane plus an independent depth axis. Objects only turn
// about z, so depth never mixes with x and y.
#include "engine/Math.h"

namespace engine {

struct Affine {
    // x' = a x + c y + tx, y' = b x + d y + ty, z' = sz z + tz
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
    float sz = 1.f, tz = 0.f;

    static Affine trs(Vec3 position, float degrees, Vec3 scale);

    Affine operator*(const Affine& inner) const;
    Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    // Direction only: no translation.
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The point whose image is `p`; coordinates of a degenerate axis stay as
    // `fallback` has them.
    Vec3 invert(Vec3 p, Vec3 fallback) const;

    Vec3 position() const { return {tx, ty, tz}; }
    float rotationDegrees() const;
    Vec3 scale() const;
};

}  // namespace engine

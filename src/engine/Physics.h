#pragma once
// Ray picking against the colliders of the world plane. Colliders are flat
// shapes lying in the x-y plane at their object's depth; a ray hits one when
// it crosses that plane, in front of its origin, inside the shape.
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class Engine;

struct Ray {
    Vec3 origin;
    Vec3 direction{0.f, 0.f, 1.f};
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    float distance = 0.f;  // along the ray, from its origin
    // For a sweep: how far along the ray's move it first crossed the collider
    // (0 to 1); 0 for a single ray.
    float along = 0.f;
};

class Physics {
public:
    explicit Physics(const Engine& engine) : engine_(engine) {}

    // Every live collider the ray crosses, nearest first; colliders at the
    // same distance in the order they were created.
    std::vector<RaycastHit> raycastAll(const Ray& ray) const;
    // Every live collider a ray crosses while it moves straight from `from` to
    // `to` (both pointing the same way, as an orthographic camera's rays do),
    // in the order the move meets them; those met at the same moment nearest
    // first, then in the order they were created. With `from` equal to `to`
    // it is raycastAll.
    std::vector<RaycastHit> sweepAll(const Ray& from, const Ray& to) const;

private:
    const Engine& engine_;
};

}  // namespace engine

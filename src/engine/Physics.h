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
};

class Physics {
public:
    explicit Physics(const Engine& engine) : engine_(engine) {}

    // Every live collider the ray crosses, nearest first; colliders at the
    // same distance in the order they were created.
    std::vector<RaycastHit> raycastAll(const Ray& ray) const;

private:
    const Engine& engine_;
};

}  // namespace engine

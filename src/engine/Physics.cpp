/*
 * Intersects a ray with the constant-z plane of each live collider and returns the hits sorted by
 * distance.
 */
#include "engine/Physics.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace engine {

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray) const {
    std::vector<RaycastHit> hits;
    if (ray.direction.z == 0.f) {
        return hits;  // parallel to every collider's plane
    }
    for (Collider* collider : engine_.world().liveColliders()) {
        const float depth = collider->sceneObject().position().z;
        // Counted in lengths of the direction, which need not be 1: origin z -10, direction z 2
        // and depth 0 give t = 5. Multiplying by the direction's length below makes it a distance.
        const float t = (depth - ray.origin.z) / ray.direction.z;
        if (t < 0.f) {
            continue;  // behind the ray's origin
        }
        const Vec3 point = ray.origin + ray.direction * t;
        if (collider->containsWorldPoint(point)) {
            hits.push_back({collider, point, t * ray.direction.length()});
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine

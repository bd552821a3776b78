/*
 * Finds the colliders a ray meets by solving for the point where it reaches each live collider's
 * depth and letting the collider judge that point. A sweep solves for both end rays, then asks the
 * collider where the segment between the two points first enters it. Neither query keeps state
 * between calls.
 */
#include "engine/Physics.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace engine {

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray) const {
    std::vector<RaycastHit> hits;
    // Also keeps the division below from dividing by zero.
    if (ray.direction.z == 0.f) {
        return hits;  // parallel to every collider's plane
    }
    for (Collider* collider : engine_.world().liveColliders()) {
        const float depth = collider->sceneObject().position().z;
        // The ray parameter at which z equals depth: origin z -10, direction z 2 and depth 0 give
        // t = 5. It counts direction lengths, hence the scaling by length() for the distance.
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

std::vector<RaycastHit> Physics::sweepAll(const Ray& from, const Ray& to) const {
    std::vector<RaycastHit> hits;
    if (from.direction.z == 0.f || to.direction.z == 0.f) {
        return hits;
    }
    for (Collider* collider : engine_.world().liveColliders()) {
        const float depth = collider->sceneObject().position().z;
        const float t0 = (depth - from.origin.z) / from.direction.z;
        const float t1 = (depth - to.origin.z) / to.direction.z;
        if (t0 < 0.f || t1 < 0.f) {
            continue;
        }
        const Vec3 a = from.origin + from.direction * t0;
        const Vec3 b = to.origin + to.direction * t1;
        if (const std::optional<float> along = collider->entryAlong(a, b)) {
            // Blends both rays at the entry moment: t0 = 4, t1 = 8 and *along = 0.25 give t = 5,
            // measured along the equally blended direction.
            const float t = t0 + (t1 - t0) * *along;
            const Vec3 direction = from.direction + (to.direction - from.direction) * *along;
            hits.push_back({collider, a + (b - a) * *along, t * direction.length(), *along});
        }
    }
    // Distance only breaks ties in along; the stable sort leaves full ties in liveColliders()
    // order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.along != b.along ? a.along < b.along : a.distance < b.distance;
    });
    return hits;
}

}  // namespace engine

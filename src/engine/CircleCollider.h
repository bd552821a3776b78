#pragma once
#include "engine/Collider.h"

namespace engine {

class CircleCollider final : public Collider {
public:
    // In local units; the object's larger scale axis scales it.
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

    bool containsWorldPoint(Vec3 point) const override;
    std::optional<float> entryAlong(Vec3 from, Vec3 to) const override;
    Rect worldBounds() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine

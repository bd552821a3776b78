#pragma once
#include "engine/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    // In local units, centred on the offset; turns and scales with the object.
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }

    bool containsWorldPoint(Vec3 point) const override;
    std::optional<float> entryAlong(Vec3 from, Vec3 to) const override;
    Rect worldBounds() const override;

private:
    Vec2 size_{1.f, 1.f};
};

}  // namespace engine

/*
 * Computes a sprite's world bounds and fills its draw item from size, pivot and the object's world
 * matrix.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/SceneObject.h"

namespace engine {

Rect Sprite::bounds() const {
    const Affine& m = sceneObject().worldMatrix();
    const float left = -pivot_.x * size_.x;
    const float bottom = -pivot_.y * size_.y;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // Rotation can make any corner the extreme one, so all four are transformed: a 2 x 2 sprite
    // turned 45 degrees has bounds about 2.83 on a side.
    for (Vec2 corner : {Vec2{left, bottom}, Vec2{left + size_.x, bottom}, Vec2{left + size_.x, bottom + size_.y},
                        Vec2{left, bottom + size_.y}}) {
        const Vec3 p = m.apply({corner.x, corner.y, 0.f});
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Sprite::setOrder(int order) {
    if (order != order_) {
        order_ = order;
        drawOrderChanged();
    }
}

void Sprite::fillItem(DrawItem& item, const Camera& camera) const {
    const Affine& m = sceneObject().worldMatrix();
    const Vec3 scale = m.scale();
    const float ppu = camera.pixelsPerUnit();
    const Vec3 at = camera.worldToScreenPoint(m.position());
    // The scale's magnitude keeps a mirrored object's width positive: 2 units at scale -1.5 and
    // 100 pixels per unit become 300.
    const float w = size_.x * std::abs(scale.x) * ppu;
    const float h = size_.y * std::abs(scale.y) * ppu;
    item.kind = texture_.empty() ? DrawItem::Kind::Shape : DrawItem::Kind::Texture;
    item.rect = {at.x - pivot_.x * w, at.y - pivot_.y * h, w, h};
    item.rotation = m.rotationDegrees();
    item.pivot = {at.x, at.y};
    item.color = color_;
    item.shape = shape_;
    item.param = shapeParam_;
    item.texture = texture_;
}

}  // namespace engine

#pragma once
// A flat picture in the world: a shape or a texture, sized in world units,
// placed on its object by a pivot (0..1 of its size, 0.5 = centre) and drawn
// with a colour. Sprites draw by order, then in the order they were created.
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"

namespace engine {

class Camera;

class Sprite final : public Component {
public:
    ShapeKind shape() const { return shape_; }
    void setShape(ShapeKind shape, float param = 0.f) {
        setDrawn(shape_, shape);
        setDrawn(shapeParam_, param);
    }
    float shapeParam() const { return shapeParam_; }
    // A texture resource path ("images/board"); empty draws the shape.
    const std::string& texture() const { return texture_; }
    void setTexture(std::string path) { setDrawn(texture_, std::move(path)); }

    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { setDrawn(size_, size); }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot) { setDrawn(pivot_, pivot); }
    Color color() const { return color_; }
    void setColor(Color color) { setDrawn(color_, color); }
    int order() const { return order_; }
    void setOrder(int order);

    // Axis-aligned bounds in the world's x-y plane, turned and scaled with the object.
    Rect bounds() const;
    // The draw item as `camera` sees it, written over `item`.
    void fillItem(DrawItem& item, const Camera& camera) const;

private:
    ShapeKind shape_ = ShapeKind::Rect;
    float shapeParam_ = 0.f;
    std::string texture_;
    Vec2 size_{1.f, 1.f};
    Vec2 pivot_{0.5f, 0.5f};
    Color color_;
    int order_ = 0;
};

}  // namespace engine

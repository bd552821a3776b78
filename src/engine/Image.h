#pragma once
// A UI picture: a shape, or a texture when one is set. A raycast target by
// default, so it catches presses (a full-screen image blocks what is under it).
#include <string>
#include <utility>

#include "engine/Graphic.h"

namespace engine {

class Image final : public Graphic {
public:
    Image() : Graphic(true) {}

    ShapeKind shape() const { return shape_; }
    void setShape(ShapeKind shape, float param = 0.f) {
        setDrawn(shape_, shape);
        setDrawn(shapeParam_, param);
    }
    float shapeParam() const { return shapeParam_; }
    const std::string& texture() const { return texture_; }
    void setTexture(std::string path) { setDrawn(texture_, std::move(path)); }

protected:
    bool fill(DrawItem& item, float pixelScale) const override;

private:
    ShapeKind shape_ = ShapeKind::Rect;
    float shapeParam_ = 0.f;
    std::string texture_;
};

}  // namespace engine

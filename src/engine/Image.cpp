/*
 * Copies the image's fields into the draw item; an empty texture path selects Shape.
 */
#include "engine/Image.h"

namespace engine {

bool Image::fill(DrawItem& item, float /*pixelScale*/) const {
    item.kind = texture_.empty() ? DrawItem::Kind::Shape : DrawItem::Kind::Texture;
    item.shape = shape_;
    item.param = shapeParam_;
    item.texture = texture_;
    return true;
}

}  // namespace engine

/*
 * Fills a texture draw item, returning false while no path is set.
 */
#include "engine/RawImage.h"

namespace engine {

bool RawImage::fill(DrawItem& item, float /*pixelScale*/) const {
    item.kind = DrawItem::Kind::Texture;
    item.texture = texture_;
    return !texture_.empty();
}

}  // namespace engine

/*
 * Fills a label's draw item, returning false when the text is empty or the scaled font size is not
 * positive.
 */
#include "engine/Text.h"

#include <cmath>

namespace engine {

bool Text::fill(DrawItem& item, float pixelScale) const {
    item.kind = DrawItem::Kind::Text;
    item.text = text_;
    item.fontSize = static_cast<int>(std::lround(static_cast<float>(fontSize_) * pixelScale));
    item.align = align_;
    item.valign = valign_;
    return !text_.empty() && item.fontSize > 0;
}

}  // namespace engine

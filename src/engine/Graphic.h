#pragma once
// What a UI element draws: Image, RawImage, Text. A graphic that is a
// raycast target catches presses over its rect and keeps them from what lies
// under it; a press on it goes to the nearest button or toggle on its object
// or above it.
#include <optional>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace engine {

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color color) { setDrawn(color_, color); }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }

    // Set by the button or toggle that shows its state through this graphic:
    // multiplied into the colour when drawn.
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color tint) { setDrawn(stateTint_, tint); }

    // Nullopt when it is not under a canvas that can be shown.
    std::optional<Rect> screenRect() const;
    // Where presses count: its rect, grown about its centre to at least the
    // touch size (canvas pixels), so a control whose picture stays small
    // still takes a thumb.
    std::optional<Rect> touchRect() const;
    Vec2 touchSize() const { return touchSize_; }
    void setTouchSize(Vec2 size) { touchSize_ = size; }
    std::optional<DrawItem> drawItem() const;
    // Writes the item over `item`, placed by `placement`; false when there is
    // nothing to draw.
    bool fillItem(DrawItem& item, const UiPlacement& placement) const;

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
    Graphic(const Graphic&) = default;

    // Fills in what is particular to the kind of graphic; false when there is
    // nothing to draw.
    virtual bool fill(DrawItem& item, float pixelScale) const = 0;

private:
    Color color_;
    Color stateTint_;
    bool raycastTarget_;
    Vec2 touchSize_;
};

}  // namespace engine

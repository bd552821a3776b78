/*
 * Works out where a UI element shows and builds its draw item, asking RectTransform for the
 * placement on each query; the placement and tinted colour fill the shared fields, and the
 * subclass's fill adds the rest.
 */
#include "engine/Graphic.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace engine {

std::optional<Rect> Graphic::screenRect() const {
    const std::optional<UiPlacement> placement = RectTransform::placementOf(sceneObject());
    return placement ? std::optional<Rect>(placement->rect) : std::nullopt;
}

std::optional<Rect> Graphic::touchRect() const {
    std::optional<Rect> rect = screenRect();
    if (!rect) return rect;
    const Vec2 centre = rect->center();
    // Each side grows on its own and never shrinks: with touch size 100 by 20, a 40 by 30 rect at
    // x 100 keeps its height, and its centre 120 puts x at 70.
    rect->w = std::max(rect->w, touchSize_.x);
    rect->h = std::max(rect->h, touchSize_.y);
    rect->x = centre.x - rect->w * 0.5f;
    rect->y = centre.y - rect->h * 0.5f;
    return rect;
}

std::optional<DrawItem> Graphic::drawItem() const {
    const std::optional<UiPlacement> placement = RectTransform::placementOf(sceneObject());
    DrawItem item;
    if (!placement || !fillItem(item, *placement)) {
        return std::nullopt;
    }
    return item;
}

bool Graphic::fillItem(DrawItem& item, const UiPlacement& placement) const {
    item.rect = placement.rect;
    item.rotation = placement.rotation;
    item.pivot = placement.pivot;
    item.color = color_ * stateTint_;
    return fill(item, placement.pixelScale);
}

}  // namespace engine

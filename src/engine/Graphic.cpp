/*
 * Builds what a graphic draws in two steps: fillItem sets placement and colour for any kind, then
 * the subclass's fill adds its own fields and decides whether anything is drawn.
 */
#include "engine/Graphic.h"

#include "engine/SceneObject.h"

namespace engine {

std::optional<Rect> Graphic::screenRect() const {
    const std::optional<UiPlacement> placement = RectTransform::placementOf(sceneObject());
    return placement ? std::optional<Rect>(placement->rect) : std::nullopt;
}

std::optional<DrawItem> Graphic::drawItem() const {
    const std::optional<UiPlacement> placement = RectTransform::placementOf(sceneObject());
    DrawItem item;
    // The placement test must come first, as the right side dereferences it.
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

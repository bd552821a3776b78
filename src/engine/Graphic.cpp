#include "engine/Graphic.h"

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {

std::optional<Rect> Graphic::screenRect() const {
    const std::optional<UiPlacement> placement = RectTransform::placementOf(sceneObject());
    return placement ? std::optional<Rect>(placement->rect) : std::nullopt;
}

std::optional<DrawItem> Graphic::drawItem() const {
    const std::optional<UiPlacement> placement = RectTransform::placementOf(sceneObject());
    if (!placement) {
        return std::nullopt;
    }
    DrawItem item;
    item.rect = placement->rect;
    item.rotation = placement->rotation;
    item.pivot = placement->pivot;
    item.color = color_ * stateTint_;
    if (!fill(item, placement->pixelScale)) {
        return std::nullopt;
    }
    return item;
}

}  // namespace engine

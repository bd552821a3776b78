/*
 * Turns an object's world matrix, size and pivot into an unrotated rectangle, then into a
 * placement on screen. The short placementOf finds the canvas and rect and hands them to the long
 * one, which alone decides whether a camera is needed.
 */
#include "engine/RectTransform.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"

namespace engine {
namespace {

Rect rectAt(const SceneObject& object, const RectTransform* rect) {
    const Affine& m = object.worldMatrix();
    const Vec3 s = m.scale();
    const Vec3 p = m.position();
    const Vec2 size = rect ? rect->size() : Vec2{};
    const Vec2 pivot = rect ? rect->pivot() : Vec2{0.5f, 0.5f};
    // The absolute value keeps a negative scale from giving a negative width. Size 100, pivot 0.5
    // and scale -2 at x 300 give a width of 200 and a left edge of 200.
    const float w = size.x * std::abs(s.x);
    const float h = size.y * std::abs(s.y);
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

}  // namespace

Rect RectTransform::worldRect() const { return rectAt(sceneObject(), this); }

std::optional<Rect> RectTransform::screenRect() const {
    const std::optional<UiPlacement> placement = placementOf(sceneObject());
    return placement ? std::optional<Rect>(placement->rect) : std::nullopt;
}

std::optional<UiPlacement> RectTransform::placementOf(const SceneObject& object) {
    const Canvas* canvas = object.getComponentInParent<Canvas>();
    if (!canvas) {
        return std::nullopt;
    }
    return placementOf(object, *canvas, object.getComponent<RectTransform>());
}

std::optional<UiPlacement> RectTransform::placementOf(const SceneObject& object, const Canvas& canvas,
                                                      const RectTransform* rect) {
    const Affine& m = object.worldMatrix();
    const Vec3 p = m.position();
    const float scaleY = std::abs(m.scale().y);
    const Rect world = rectAt(object, rect);
    // World units of a screen-space canvas already are its pixels, so no camera is asked.
    if (canvas.renderMode() == Canvas::RenderMode::ScreenSpace) {
        return UiPlacement{world, m.rotationDegrees(), {p.x, p.y}, scaleY};
    }
    const Camera* camera = object.engine().mainCamera();
    if (!camera) {
        return std::nullopt;
    }
    const Vec3 pivot = camera->worldToScreenPoint(p);
    // Object scale 2 under a camera of 50 pixels per unit gives a pixelScale of 100.
    return UiPlacement{camera->worldToScreenRect(world), m.rotationDegrees(), {pivot.x, pivot.y},
                       scaleY * camera->pixelsPerUnit()};
}

}  // namespace engine

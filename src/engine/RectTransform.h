#pragma once
// The rectangle of a UI object: a size in its canvas's units and a pivot
// (0..1 of the size; 0.5, 0.5 is the centre) that sits at the object's
// position. The object's scale scales it.
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

// Where a UI object lands on screen.
struct UiPlacement {
    Rect rect;               // canvas pixels, unrotated
    float rotation = 0.f;    // degrees, counter-clockwise, about `pivot`
    Vec2 pivot;              // canvas pixels
    float pixelScale = 1.f;  // canvas pixels per unit of the object's own size (font sizes)
};

class RectTransform final : public Component {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { setDrawn(size_, size); }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot) { setDrawn(pivot_, pivot); }

    // The rect in its canvas's world space (screen pixels for a screen-space
    // canvas, world units for a world-space one), scaled, unrotated.
    Rect worldRect() const;
    // Nullopt outside any canvas, and for a world-space canvas without a camera.
    std::optional<Rect> screenRect() const;

    // The placement of any object under a canvas; one without a rect counts
    // as an empty rect at its position.
    static std::optional<UiPlacement> placementOf(const SceneObject& object);
    // The same, for an object whose canvas (the nearest above it) and rect are known.
    static std::optional<UiPlacement> placementOf(const SceneObject& object, const Canvas& canvas,
                                                  const RectTransform* rect);

private:
    Vec2 size_{100.f, 100.f};
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine

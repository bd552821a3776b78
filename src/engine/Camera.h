#pragma once
// An orthographic camera looking along +z from its object's position. Its
// size is half the screen's height in world units; the screen is the 480 x
// 800 canvas. Rotation of the camera's object is not taken into account.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Physics.h"

namespace engine {

class Camera final : public Component {
public:
    float orthographicSize() const { return size_; }
    void setOrthographicSize(float size) { size_ = size; }
    // What the frame is cleared to when this is the main camera.
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color color) { background_ = color; }

    // Canvas pixels per world unit.
    float pixelsPerUnit() const;
    // x, y in canvas pixels; z is the depth in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // x, y in canvas pixels; z is the depth in front of the camera (0 gives a
    // point at the camera's own depth).
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Ray screenPointToRay(Vec2 screen) const;
    // A world rect (x-y plane) as a canvas rect.
    Rect worldToScreenRect(const Rect& world) const;

private:
    float size_ = 5.f;
    Color background_{0.f, 0.f, 0.f, 1.f};
};

}  // namespace engine

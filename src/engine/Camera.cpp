/*
 * Converts between world units and canvas pixels around the camera's position, which maps to the
 * canvas centre.
 */
#include "engine/Camera.h"

#include "engine/Screen.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {
constexpr float kHalfWidth = Screen::kWidth * 0.5f;
constexpr float kHalfHeight = Screen::kHeight * 0.5f;
}  // namespace

// At size 5 on the 800-pixel-high canvas this is 400 / 5 = 80. A size of zero or less gives 1, so
// the divisions in screenToWorldPoint stay defined.
float Camera::pixelsPerUnit() const { return size_ > 0.f ? kHalfHeight / size_ : 1.f; }

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 eye = sceneObject().position();
    const float ppu = pixelsPerUnit();
    return {(world.x - eye.x) * ppu + kHalfWidth, (world.y - eye.y) * ppu + kHalfHeight, world.z - eye.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Vec3 eye = sceneObject().position();
    const float ppu = pixelsPerUnit();
    return {(screen.x - kHalfWidth) / ppu + eye.x, (screen.y - kHalfHeight) / ppu + eye.y, eye.z + screen.z};
}

Ray Camera::screenPointToRay(Vec2 screen) const { return Ray{screenToWorldPoint({screen.x, screen.y, 0.f}), {0.f, 0.f, 1.f}}; }

Rect Camera::worldToScreenRect(const Rect& world) const {
    // Depth does not affect x or y here, so any z would do for the corner.
    const Vec3 corner = worldToScreenPoint({world.x, world.y, 0.f});
    const float ppu = pixelsPerUnit();
    return {corner.x, corner.y, world.w * ppu, world.h * ppu};
}

}  // namespace engine

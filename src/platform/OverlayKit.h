#pragma once
// The building blocks of what the local services draw on the device layer:
// boxes, labels and buttons in canvas pixels from the screen centre, y up.
// Everything says plainly that it belongs to the stand-in services (the
// desktop's and the browser's), never to the game.
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"

namespace platform {

class DeviceLayer;

class OverlayKit {
public:
    static constexpr engine::Color kShade{0.f, 0.f, 0.f, 0.78f};
    static constexpr engine::Color kCard{0.97f, 0.97f, 0.95f, 1.f};
    static constexpr engine::Color kInk{0.12f, 0.12f, 0.14f, 1.f};
    static constexpr engine::Color kTestBadge{0.93f, 0.77f, 0.13f, 1.f};
    static constexpr engine::Color kAction{0.16f, 0.50f, 0.96f, 1.f};
    static constexpr engine::Color kLight{1.f, 1.f, 1.f, 1.f};

    // A full-screen overlay on the layer that catches every press, so nothing
    // of the game under it can be touched while it shows.
    static engine::SceneObject& screen(DeviceLayer& layer, std::string name, engine::Color shade = kShade);
    static engine::SceneObject& box(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                                    engine::Vec2 size);
    static engine::Image& fill(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                               engine::Vec2 size, engine::Color color,
                               engine::ShapeKind shape = engine::ShapeKind::Rect, float param = 0.f);
    static engine::Text& text(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                              engine::Vec2 size, int fontSize, std::string caption, engine::Color color = kInk);
    static engine::Button& button(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                                  engine::Vec2 size, std::string caption, engine::Color color = kAction);
};

}  // namespace platform

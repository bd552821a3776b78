/*
 * Builds overlays on the device layer from one primitive: `box` makes a child object with a
 * position and a size, and the other builders put an image, a label or a button on what it
 * returns. Positions are relative to the parent, so moving a screen or card carries its contents
 * along. Whether a piece takes presses is decided by its image's raycast setting.
 */
#include "platform/OverlayKit.h"

#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "platform/DeviceLayer.h"

namespace platform {

engine::SceneObject& OverlayKit::screen(DeviceLayer& layer, std::string name, engine::Color shade) {
    const engine::Vec2 full{static_cast<float>(engine::Screen::kWidth), static_cast<float>(engine::Screen::kHeight)};
    engine::SceneObject& root = box(layer.sceneObject(), std::move(name), {0.f, 0.f}, full);
    // The image keeps its default raycast setting; turning it off here, as `fill` does, would let
    // presses through to what lies below.
    root.addComponent<engine::Image>().setColor(shade);  // a raycast target: it blocks
    return root;
}

engine::SceneObject& OverlayKit::box(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                                     engine::Vec2 size) {
    engine::SceneObject& object = parent.engine().createObject(std::move(name), &parent);
    object.setLocalPosition({position.x, position.y, 0.f});
    object.addComponent<engine::RectTransform>().setSize(size);
    return object;
}

engine::Image& OverlayKit::fill(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                                engine::Vec2 size, engine::Color color, engine::ShapeKind shape, float param) {
    auto& image = box(parent, std::move(name), position, size).addComponent<engine::Image>();
    image.setShape(shape, param);
    image.setColor(color);
    // Decoration must not take the press meant for a button or screen behind it.
    image.setRaycastTarget(false);
    return image;
}

engine::Text& OverlayKit::text(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                               engine::Vec2 size, int fontSize, std::string caption, engine::Color color) {
    auto& label = box(parent, std::move(name), position, size).addComponent<engine::Text>();
    label.setFontSize(fontSize);
    label.setText(std::move(caption));
    label.setColor(color);
    return label;
}

engine::Button& OverlayKit::button(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                                   engine::Vec2 size, std::string caption, engine::Color color) {
    engine::SceneObject& object = box(parent, std::move(name), position, size);
    auto& image = object.addComponent<engine::Image>();
    image.setShape(engine::ShapeKind::RoundedRect, 0.5f);
    image.setColor(color);
    // The touch area is set apart from the drawn `size`, so a small button can still be hit by a
    // thumb.
    image.setTouchSize({engine::Screen::kThumb, engine::Screen::kThumb});
    auto& button = object.addComponent<engine::Button>();
    // The caption is 45% of the button's height, cut to a whole number: a height of 90 gives 40.5,
    // so font size 40.
    text(object, "Text", {0.f, 0.f}, size, static_cast<int>(size.y * 0.45f), std::move(caption), kLight);
    return button;
}

}  // namespace platform

/*
 * Creates the objects of a scene's interface in code, each with its components, and hands back a
 * reference to the part a scene builder goes on to wire up. Nearly all builders go through
 * rectObject, which hangs a new object under a parent and gives it its place and size before the
 * drawing component is added. The canvas and the string table have no parent and stand at the top
 * of the scene. Siblings draw in the order they are made, so the order of the calls decides what
 * covers what.
 */
#include "scenes/UiKit.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "services/Localization.h"
#include "services/TextLocalizer.h"

namespace onestroke::ui {

namespace {
// The position is taken relative to the parent, so a child at 0, 0 sits on its parent's centre.
engine::SceneObject& rectObject(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject& object = parent.engine().createObject(std::move(name), &parent);
    object.setLocalPosition({position.x, position.y, 0.f});
    object.addComponent<engine::RectTransform>().setSize(size);
    return object;
}
constexpr engine::Vec2 kFullScreen{static_cast<float>(engine::Screen::kWidth), static_cast<float>(engine::Screen::kHeight)};
}  // namespace

engine::SceneObject& canvas(engine::Engine& engine, std::string name) {
    engine::SceneObject& object = engine.createObject(std::move(name));
    object.addComponent<engine::RectTransform>().setSize(kFullScreen);
    object.addComponent<engine::Canvas>();
    return object;
}

engine::Image& backdrop(engine::SceneObject& parent, engine::Color color) {
    engine::SceneObject& object = rectObject(parent, "bgColor", {0.f, 0.f}, kFullScreen);
    // Moved to the front of the children, so it lies under the others even when it is made after
    // them.
    object.setAsFirstSibling();
    auto& image = object.addComponent<engine::Image>();
    image.setColor(color);
    image.setRaycastTarget(false);
    return image;
}

engine::Text& label(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                    int fontSize, std::string text, engine::Color color) {
    engine::SceneObject& object = rectObject(parent, std::move(name), position, size);
    auto& label = object.addComponent<engine::Text>();
    label.setFontSize(fontSize);
    label.setText(std::move(text));
    label.setColor(color);
    return label;
}

engine::Button& button(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                       std::string_view captionKey, engine::Color color) {
    engine::SceneObject& object = rectObject(parent, std::move(name), position, size);
    auto& image = object.addComponent<engine::Image>();
    image.setShape(engine::ShapeKind::RoundedRect, 0.45f);
    image.setColor(color);
    image.setTouchSize({engine::Screen::kThumb, engine::Screen::kThumb});
    auto& button = object.addComponent<engine::Button>();
    // The caption fills the whole face and its font follows the height, cut to a whole number: a
    // height of 84 gives 35.28, so 35.
    engine::Text& caption = label(object, "Text", {0.f, 0.f}, size, static_cast<int>(size.y * 0.42f));
    // With an empty key the text stays empty until the caller sets it through the child "Text".
    if (!captionKey.empty()) caption.sceneObject().addComponent<TextLocalizer>(std::string(captionKey));
    return button;
}

engine::Image& image(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                     engine::ShapeKind shape, engine::Color color, float shapeParam) {
    auto& image = rectObject(parent, std::move(name), position, size).addComponent<engine::Image>();
    image.setShape(shape, shapeParam);
    image.setColor(color);
    image.setRaycastTarget(false);
    return image;
}

engine::Toggle& soundSwitch(engine::SceneObject& parent, std::string name, engine::Vec2 position, std::string icon,
                            std::string_view captionKey) {
    constexpr engine::Vec2 kFace{84.f, 84.f};
    engine::SceneObject& object = rectObject(parent, std::move(name), position, kFace);
    auto& face = object.addComponent<engine::Image>();
    face.setShape(engine::ShapeKind::Circle);
    face.setColor(kButton);
    auto& toggle = object.addComponent<engine::Toggle>();
    label(object, "icon", {0.f, 2.f}, kFace, 44, std::move(icon));
    // Made after the icon so that it draws across it. It takes no presses, so they still reach the
    // face below.
    engine::Image& slash = image(object, "slash", {0.f, 0.f}, {kFace.x, 10.f}, engine::ShapeKind::Bar, kMuted);
    slash.sceneObject().setLocalRotation(45.f);
    toggle.setGraphic(&slash);
    // The face reaches 42 below the centre and the caption, 32 high around -62, starts at -46,
    // which leaves a gap of 4.
    label(object, "caption", {0.f, -62.f}, {160.f, 32.f}, 20).sceneObject().addComponent<TextLocalizer>(
        std::string(captionKey));
    return toggle;
}

// Nothing here moves the cover to the end later: call it after the canvas's other children are
// made, or those made afterwards draw over it.
engine::Image& fadeMask(engine::SceneObject& canvas) {
    engine::SceneObject& object = rectObject(canvas, "mask", {0.f, 0.f}, kFullScreen);
    auto& image = object.addComponent<engine::Image>();
    image.setColor({0.f, 0.f, 0.f, 0.f});
    // Presses pass through: a button pressed during a fade still clicks, and
    // the fade itself drops the leave request.
    image.setRaycastTarget(false);
    // It starts clear and inactive, so whatever runs a fade has to activate it first.
    object.setActive(false);
    return image;
}

void localization(engine::Engine& engine) {
    engine::SceneObject& object = engine.createObject("Localization");
    object.addComponent<Localization>().languages = {"lang/English", "lang/Korean"};
}

}  // namespace onestroke::ui

/*
 * Assembles a small scene in code from helpers that build on each other: button() and label()
 * start from uiObject(), which makes a child with a RectTransform, while sprite() makes world
 * objects without a parent. BootScene::build() places the results and joins the tap button to
 * BootTapCounter, which keeps the count and changes the caption and colour of the object it sits
 * on.
 */
#include "scenes/BootScene.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace {

using engine::Color;
using engine::ShapeKind;
using engine::Vec2;
using engine::Vec3;

constexpr Color kBackground{0.13f, 0.16f, 0.22f, 1.f};
constexpr Color kAccent{0.98f, 0.76f, 0.18f, 1.f};
constexpr Color kPressedAccent{0.35f, 0.85f, 0.55f, 1.f};
constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};

// Counts the taps on its button and shows them in the button's caption.
class BootTapCounter final : public engine::Component {
public:
    // Needs an Image on its own object and a Text component on the child named "Text", as both are
    // used unchecked; without such a child or a sound source, that step is skipped. The count goes
    // up first, so the first press shows "Taps: 1".
    void tap() {
        ++taps_;
        engine::Log::info("boot: tap " + std::to_string(taps_));
        if (auto* caption = sceneObject().findChild("Text")) {
            caption->getComponent<engine::Text>()->setText("Taps: " + std::to_string(taps_));
        }
        // Nothing in this class puts the old colour back, so the first tap makes the change and
        // later ones set the same colour again.
        sceneObject().getComponent<engine::Image>()->setColor(kPressedAccent);
        if (auto* sound = sceneObject().getComponent<engine::AudioSource>()) sound->play();
    }
    void describe(nlohmann::json& out) const override { out["taps"] = taps_; }

private:
    int taps_ = 0;
};

engine::SceneObject& sprite(engine::Engine& e, const char* name, ShapeKind shape, Vec3 position, Vec2 size,
                            Color color, float param = 0.f) {
    engine::SceneObject& object = e.createObject(name);
    object.setLocalPosition(position);
    auto& s = object.addComponent<engine::Sprite>();
    s.setShape(shape, param);
    s.setSize(size);
    s.setColor(color);
    return object;
}

engine::SceneObject& uiObject(engine::Engine& e, const char* name, engine::SceneObject& parent, Vec2 position,
                              Vec2 size) {
    engine::SceneObject& object = e.createObject(name, &parent);
    object.setLocalPosition({position.x, position.y, 0.f});
    object.addComponent<engine::RectTransform>().setSize(size);
    return object;
}

engine::Text& label(engine::Engine& e, const char* name, engine::SceneObject& parent, Vec2 position, Vec2 size,
                    const char* text, int fontSize, Color color) {
    auto& t = uiObject(e, name, parent, position, size).addComponent<engine::Text>();
    t.setText(text);
    t.setFontSize(fontSize);
    t.setColor(color);
    return t;
}

engine::SceneObject& button(engine::Engine& e, const char* name, engine::SceneObject& parent, Vec2 position,
                            const char* caption) {
    engine::SceneObject& object = uiObject(e, name, parent, position, {260.f, 80.f});
    auto& image = object.addComponent<engine::Image>();
    image.setShape(ShapeKind::RoundedRect, 0.4f);
    image.setColor(kAccent);
    object.addComponent<engine::Button>();
    // The child's name is part of the contract: BootTapCounter finds the caption by "Text". The
    // label has the same 260 by 80 box as the button.
    label(e, "Text", object, {0.f, 0.f}, {260.f, 80.f}, caption, 30, kBackground);
    return object;
}

}  // namespace

void BootScene::build(engine::Engine& e) {
    auto& camera = e.createObject("Main Camera").addComponent<engine::Camera>();
    camera.sceneObject().setLocalPosition({0.f, 0.f, -10.f});
    camera.setBackgroundColor(kBackground);

    // A tiny board: two dots joined by a line, and a star.
    sprite(e, "line", ShapeKind::Bar, {0.f, 1.5f, 0.f}, {3.f, 0.2f}, kWhite);
    // The bar is 3 long and centred on x = 0, so it runs from -1.5 to 1.5 and each dot is centred
    // on one of its ends. Change the length and the dots must move too.
    sprite(e, "dotLeft", ShapeKind::Circle, {-1.5f, 1.5f, 0.f}, {0.8f, 0.8f}, kAccent);
    sprite(e, "dotRight", ShapeKind::Circle, {1.5f, 1.5f, 0.f}, {0.8f, 0.8f}, kAccent);
    sprite(e, "star", ShapeKind::Star, {0.f, -0.2f, 0.f}, {1.2f, 1.2f}, kAccent);

    engine::SceneObject& canvas = e.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    label(e, "lb_title", canvas, {0.f, 320.f}, {440.f, 80.f}, "onestroke", 48, kWhite);

    engine::SceneObject& tap = button(e, "btnTap", canvas, {0.f, -150.f}, "Tap me");
    // The counter has to sit on the same object as the Button, because the click listener looks
    // for it there.
    tap.addComponent<BootTapCounter>();
    auto& click = tap.addComponent<engine::AudioSource>();
    click.setClip(e.loadAudioClip("sound/click"));
    // The listener captures nothing and reaches the counter through the button it is handed, so it
    // keeps no reference to this function's locals.
    tap.getComponent<engine::Button>()->onClick().addListener(
        [](engine::Button& b) { b.sceneObject().getComponent<BootTapCounter>()->tap(); });

    button(e, "btnLocked", canvas, {0.f, -250.f}, "Locked").getComponent<engine::Button>()->setInteractable(false);

    engine::SceneObject& toggleObject = uiObject(e, "ToggleDemo", canvas, {0.f, -340.f}, {60.f, 60.f});
    auto& box = toggleObject.addComponent<engine::Image>();
    box.setShape(ShapeKind::RoundedRect, 0.3f);
    box.setColor(kWhite);
    auto& toggle = toggleObject.addComponent<engine::Toggle>();
    // The mark is a child of the box and stays centred on it; 44 inside 60 leaves a margin of 8 on
    // each side.
    auto& check = uiObject(e, "Checkmark", toggleObject, {0.f, 0.f}, {44.f, 44.f}).addComponent<engine::Image>();
    check.setShape(ShapeKind::Check);
    check.setColor(kBackground);
    // The mark covers most of the box, so it is taken out of hit testing to let a press there
    // reach the box, which carries the toggle.
    check.setRaycastTarget(false);
    toggle.setGraphic(&check);
    toggle.setIsOnWithoutNotify(true);
}

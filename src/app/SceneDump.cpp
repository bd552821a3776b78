/*
 * Turns the running scene into JSON: build writes the scene name, frame, time, game data and
 * preferences, then adds one entry per engine object through describeObject. An entry has keys
 * that are always there (path, name, active, screen, components) and others that appear only with
 * a matching component. Rectangles are flipped from the engine's upward y to a top-left origin.
 * Coordinates, colours and the time are rounded to three decimals.
 */
#include "app/SceneDump.h"

#include <cmath>

#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "engine/Selectable.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace app {
namespace {

// Three decimals are more than a pixel needs and keep float noise out of the
// files that tests compare.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

// Red, green, blue, alpha in that order; 0.33333 becomes 0.333.
nlohmann::json colorJson(const engine::Color& c) {
    return nlohmann::json::array({rounded(c.r), rounded(c.g), rounded(c.b), rounded(c.a)});
}

}  // namespace

nlohmann::json SceneDump::describeObject(const engine::Engine& engine, const engine::SceneObject& object) {
    nlohmann::json entry;
    entry["path"] = object.path();
    entry["name"] = object.name();
    entry["active"] = object.activeInHierarchy();
    if (const auto rect = engine.screenRectOf(object)) {
        // Top-left origin, y down, as scripts and image tools count.
        const double top = engine::Screen::kHeight - (rect->y + rect->h);
        entry["screen"] = {rounded(rect->x), rounded(top), rounded(rect->w), rounded(rect->h)};
    } else {
        // The key stays, as null, for an object without a screen rectangle; the touch step below
        // tests for this.
        entry["screen"] = nullptr;
    }
    if (const auto* text = object.getComponent<engine::Text>()) {
        entry["text"] = text->text();
        entry["textEnabled"] = text->enabled();
    }
    // A picture can be switched off while its object stays active (a star
    // not earned, a hint label not shown yet).
    if (const auto* image = object.getComponent<engine::Image>()) {
        entry["imageEnabled"] = image->enabled();
    } else if (const auto* raw = object.getComponent<engine::RawImage>()) {
        entry["imageEnabled"] = raw->enabled();
    } else if (const auto* sprite = object.getComponent<engine::Sprite>()) {
        entry["imageEnabled"] = sprite->enabled();
    }
    // Graphic is asked first and Sprite only as a fallback, so an object with both shows the
    // Graphic's colour.
    if (const auto* graphic = object.getComponent<engine::Graphic>()) {
        entry["color"] = colorJson(graphic->color());
    } else if (const auto* sprite = object.getComponent<engine::Sprite>()) {
        entry["color"] = colorJson(sprite->color());
    }
    if (const auto* selectable = object.getComponent<engine::Selectable>()) {
        entry["interactable"] = selectable->interactable();
        // Where a finger can press it, when that is more than its picture.
        const auto* graphic = object.getComponent<engine::Graphic>();
        if (graphic && graphic->raycastTarget()) {
            // Written only next to a real screen rectangle: is_array is false when screen was set
            // to null above.
            if (const auto touch = graphic->touchRect(); touch && entry["screen"].is_array()) {
                // touch->y is the lower edge, so with a canvas height of 800, y 700 and h 60, the
                // top is 800 - 760 = 40.
                const double top = engine::Screen::kHeight - (touch->y + touch->h);
                entry["touch"] = {rounded(touch->x), rounded(top), rounded(touch->w), rounded(touch->h)};
            }
        }
    }
    if (const auto* toggle = object.getComponent<engine::Toggle>()) entry["isOn"] = toggle->isOn();
    // Starts as an empty object rather than null, so the key holds {} when no component adds
    // anything.
    nlohmann::json components = nlohmann::json::object();
    for (const auto& component : object.components()) component->describe(components);
    entry["components"] = std::move(components);
    return entry;
}

nlohmann::json SceneDump::build(const engine::Engine& engine, nlohmann::json gameData) {
    nlohmann::json dump;
    dump["scene"] = engine.scenes().currentScene();
    dump["frame"] = engine.time().frameCount();
    dump["time"] = rounded(engine.time().time());
    // A null record becomes {}; anything else is moved in unchanged.
    dump["gameData"] = gameData.is_null() ? nlohmann::json::object() : std::move(gameData);
    dump["prefs"] = engine.prefs().toJson();
    nlohmann::json objects = nlohmann::json::array();
    for (const engine::SceneObject* object : engine.objects()) objects.push_back(describeObject(engine, *object));
    dump["objects"] = std::move(objects);
    return dump;
}

}  // namespace app

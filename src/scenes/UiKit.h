#pragma once
// The building blocks every scene builder uses: the screen canvas, labels,
// buttons, the fade mask and the scene's string table. Positions are canvas
// pixels from the screen centre, y up.
#include <string>
#include <string_view>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace engine {
class Engine;
}

namespace onestroke::ui {

inline constexpr engine::Color kBackground{0.09f, 0.11f, 0.20f, 1.f};
inline constexpr engine::Color kPanel{0.16f, 0.19f, 0.32f, 1.f};
inline constexpr engine::Color kAccent{0.98f, 0.71f, 0.20f, 1.f};
inline constexpr engine::Color kButton{0.27f, 0.55f, 0.93f, 1.f};
inline constexpr engine::Color kTextLight{0.96f, 0.97f, 1.f, 1.f};
inline constexpr engine::Color kMuted{0.93f, 0.30f, 0.30f, 1.f};

engine::SceneObject& canvas(engine::Engine& engine, std::string name = "Canvas");
// A full-screen backdrop that draws first.
engine::Image& backdrop(engine::SceneObject& parent, engine::Color color = kBackground);
engine::Text& label(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                    int fontSize, std::string text = "", engine::Color color = kTextLight);
// A rounded button with a caption child "Text"; an empty key leaves the
// caption to the code, otherwise a TextLocalizer keeps it translated.
engine::Button& button(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                       std::string_view captionKey, engine::Color color = kButton);
// A plain picture: a shape in a colour, catching no presses.
engine::Image& image(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                     engine::ShapeKind shape, engine::Color color, float shapeParam = 0.f);
// A sound switch: a rounded face with an icon glyph and a translated caption
// under it. While the switch is on (ticked), a red slash crosses the icon.
engine::Toggle& soundSwitch(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                            std::string icon, std::string_view captionKey);
// Binds a switch's value change to a handler that takes the switch.
template <class T>
void bindToggle(engine::Toggle& toggle, T& target, void (T::*handler)(engine::Toggle&)) {
    toggle.onValueChanged().connect(target, handler);
}

// Binds a button's click to a handler that takes the pressed button's object,
// as the menus' shared handlers do to tell their buttons apart.
template <class T>
void bindObjectClick(engine::Button& button, T& target, void (T::*handler)(engine::SceneObject&)) {
    button.onClick().connect(target, [&target, handler](engine::Button& pressed) { (target.*handler)(pressed.sceneObject()); });
}

// Binds a button's click to a handler without arguments.
template <class T>
void bindClick(engine::Button& button, T& target, void (T::*handler)()) {
    button.onClick().connect(target, [&target, handler](engine::Button&) { (target.*handler)(); });
}

// The full-screen fade cover, the last child of `canvas` so it draws above
// everything.
engine::Image& fadeMask(engine::SceneObject& canvas);
// The scene's one Localization with the game's languages, English first.
void localization(engine::Engine& engine);

}  // namespace onestroke::ui

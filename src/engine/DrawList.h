#pragma once
// What the engine hands a backend each frame: everything to draw, in order,
// already in canvas pixels (480 x 800, origin bottom left, y up). A backend
// knows nothing of scene objects; it only paints these items.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Shapes a backend renders once, anti-aliased, and then tints by colour.
enum class ShapeKind {
    Rect,         // plain filled rectangle
    RoundedRect,  // corner radius = param * min(w, h) / 2 (param 0..1)
    Circle,       // filled ellipse inscribed in the rect
    Ring,         // ellipse outline, line width = param * min(w, h) / 2
    Bar,          // rectangle with fully rounded ends (a capsule), for lines and progress bars
    Star,         // five-pointed star
    Padlock,      // closed padlock
    Check,        // check mark
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct DrawItem {
    enum class Kind { Shape, Texture, Text };
    Kind kind = Kind::Shape;

    // Unrotated box in canvas pixels; rotation turns it about `pivot`.
    Rect rect;
    float rotation = 0.f;  // degrees, counter-clockwise
    Vec2 pivot;            // in canvas pixels
    Color color;           // tint (shapes, textures) or text colour

    ShapeKind shape = ShapeKind::Rect;
    float param = 0.f;  // shape-specific, see ShapeKind

    std::string texture;  // resource path of an image, e.g. "images/houseAd1" (Kind::Texture)

    std::string text;     // UTF-8, '\n' breaks lines; long lines wrap inside rect.w (Kind::Text)
    int fontSize = 24;    // canvas pixels
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;

    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

struct DrawList {
    Color clear{0.f, 0.f, 0.f, 1.f};
    std::vector<DrawItem> items;
    // The whole picture is shown moved by this much (the device shaking the
    // screen) while the items stay where they are: a shake moves what is
    // shown, so it costs no painting.
    Vec2 offset;

    friend bool operator==(const DrawList&, const DrawList&) = default;
};

}  // namespace engine

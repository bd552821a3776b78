#pragma once
// Paints the engine's draw list onto an SDL renderer's current target: bars
// around the canvas, the clear colour inside, then every item in order.
//
// One painter per renderer, chosen once when the backend starts:
// ReferencePainter, the plain way (every item one blended copy of its
// texture, every frame whole), which is what SDL's software renderer uses
// and what every other painter is checked against pixel for pixel; and
// GpuPainter for a GPU renderer (OpenGL on the desktop, WebGL in the
// browser), which paints the same pixels with fewer and cheaper calls.
// Each painter turns an item's kind into drawing in one place of its own
// (ReferencePainter::paintItem, GpuPainter::place): a new kind of item is
// added there.
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/DrawList.h"
#include "sdl/Letterbox.h"

namespace sdl {

class PaintSteps;

// Which painter the backend paints with.
enum class PainterChoice {
    ByRenderer,  // the reference on SDL's software renderer, the GPU painter elsewhere
    Reference,
    Gpu,
};

class Painter {
public:
    virtual ~Painter() = default;

    // What a paint changed of the target.
    struct Repaint {
        bool changed = false;  // false: the target already showed the list
        // Where, when only parts of the canvas were painted again; nullopt:
        // anywhere in the target.
        std::optional<std::vector<SDL_Rect>> areas;
    };
    // The list's offset is not painted: the window moves the shown picture.
    virtual Repaint paint(const engine::DrawList& list, const Letterbox& letterbox) = 0;
    // Whether `target` holds `list` as this painter last painted it there,
    // so painting it would change nothing.
    virtual bool shows(const engine::DrawList& list, SDL_Texture* target, const Letterbox& letterbox) const = 0;

    // The painter `choice` names for `renderer`, drawing with `steps`, which
    // it must not outlive.
    static std::unique_ptr<Painter> make(PainterChoice choice, SDL_Renderer* renderer, PaintSteps& steps);
};

}  // namespace sdl

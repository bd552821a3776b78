#pragma once
// The plain painter: every frame painted whole, every item one blended copy
// of its white texture tinted by its colour (a shape's mask, a text, an
// image), clipped to the canvas. What SDL's software renderer paints with,
// where a copy costs only the pixels it blends, and the pixels every other
// painter must give.
#include "sdl/PaintSteps.h"
#include "sdl/PaintedFrame.h"
#include "sdl/Painter.h"

namespace sdl {

class ReferencePainter final : public Painter {
public:
    explicit ReferencePainter(PaintSteps& steps) : steps_(steps) {}

    Repaint paint(const engine::DrawList& list, const Letterbox& letterbox) override;
    bool shows(const engine::DrawList& list, SDL_Texture* target, const Letterbox& letterbox) const override;

private:
    // The one place that knows how each kind of item is drawn.
    void paintItem(const engine::DrawItem& item, const Letterbox& letterbox);

    PaintSteps& steps_;
    PaintedFrame painted_;
};

}  // namespace sdl

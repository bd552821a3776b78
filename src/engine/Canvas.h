#pragma once
// The root of a piece of UI. A screen-space canvas's world is the screen
// itself: its object sits at the screen centre (240, 400), so a child's local
// position counts from the centre while its world position is in canvas
// pixels. A world-space canvas lies in the world and is seen through the
// main camera (labels on board pieces). Canvases draw after all sprites, by
// sorting order, then in hierarchy order; inside a canvas, objects draw in
// hierarchy order, so later siblings cover earlier ones.
#include <vector>

#include "engine/Component.h"

namespace engine {

class Graphic;

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    // The mode is fixed at creation: a screen-space canvas places its object
    // as it wakes.
    explicit Canvas(RenderMode mode = RenderMode::ScreenSpace) : mode_(mode) {}

    RenderMode renderMode() const { return mode_; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);

    // Every live graphic under a live root canvas, in drawing order (the last
    // is on top).
    static std::vector<Graphic*> graphicsInDrawOrder(const Engine& engine);

protected:
    void awake() override;

private:
    RenderMode mode_;
    int sortingOrder_ = 0;
};

}  // namespace engine

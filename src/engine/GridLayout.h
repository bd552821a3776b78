#pragma once
// Arranges the active children of a UI object in a grid of equal cells, row
// by row from the top left, each child resized to the cell. It arranges them
// every frame after the updates (late update), when it is switched on (so a
// grid shown late in a frame shows arranged), and whenever asked.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GridLayout final : public Component {
public:
    enum class Alignment { UpperLeft, Center };

    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 size) { cellSize_ = size; }
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 spacing) { spacing_ = spacing; }
    int columns() const { return columns_; }
    void setColumns(int columns) { columns_ = columns < 1 ? 1 : columns; }
    // Where the block of cells sits in the object's rect.
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment) { alignment_ = alignment; }

    void arrange();

protected:
    void onEnable() override { arrange(); }
    void lateUpdate() override { arrange(); }

private:
    Vec2 cellSize_{100.f, 100.f};
    Vec2 spacing_;
    int columns_ = 1;
    Alignment alignment_ = Alignment::UpperLeft;
};

}  // namespace engine

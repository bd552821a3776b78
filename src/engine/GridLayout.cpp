/*
 * Sizes and places the active children of one object as grid cells. It counts the cells, measures
 * the block they fill, finds its top left corner relative to the object's pivot, then walks the
 * children in order.
 */
#include "engine/GridLayout.h"

#include <vector>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {

void GridLayout::arrange() {
    SceneObject& self = sceneObject();
    const RectTransform* rect = self.getComponent<RectTransform>();
    const Vec2 size = rect ? rect->size() : Vec2{};
    const Vec2 pivot = rect ? rect->pivot() : Vec2{0.5f, 0.5f};

    std::vector<SceneObject*> cells;
    for (SceneObject* child : self.children()) {
        if (child->activeSelf()) {
            cells.push_back(child);
        }
    }
    if (cells.empty()) {
        return;
    }
    const int count = static_cast<int>(cells.size());
    const int columns = count < columns_ ? count : columns_;
    // Rounds up, so 5 cells in 3 columns take 2 rows; the division relies on setColumns keeping
    // columns_ at 1 or more.
    const int rows = (count + columns_ - 1) / columns_;
    const Vec2 content{columns * cellSize_.x + (columns - 1) * spacing_.x,
                       rows * cellSize_.y + (rows - 1) * spacing_.y};

    float left = -pivot.x * size.x;
    float top = (1.f - pivot.y) * size.y;
    if (alignment_ == Alignment::Center) {
        left += (size.x - content.x) * 0.5f;
        top -= (size.y - content.y) * 0.5f;
    }
    for (int i = 0; i < count; ++i) {
        SceneObject& cell = *cells[static_cast<std::size_t>(i)];
        Vec2 cellPivot{0.5f, 0.5f};
        if (auto* cellRect = cell.getComponent<RectTransform>()) {
            cellRect->setSize(cellSize_);
            cellPivot = cellRect->pivot();
        }
        const int row = i / columns_;
        const int column = i % columns_;
        // Positions are those of the cell's pivot, not its corner: with left at -150, width 100
        // and pivot 0.5, column 0 lands at -100.
        const float x = left + column * (cellSize_.x + spacing_.x) + cellPivot.x * cellSize_.x;
        const float y = top - row * (cellSize_.y + spacing_.y) - (1.f - cellPivot.y) * cellSize_.y;
        cell.setLocalPosition({x, y, cell.localPosition().z});
    }
}

}  // namespace engine

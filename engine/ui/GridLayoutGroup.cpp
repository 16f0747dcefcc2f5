/*
 * Lays out an object's participating children in equal cells and reports how much room the grid
 * wants. Counting the children gives a number that GridShape turns into columns and rows, and both
 * measuring and arranging go through that step. Measuring feeds it the object's own sizeDelta
 * while arranging uses the size passed in, so a flexible grid takes the same shape in both only
 * when those agree.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

// Applies the same filter as the loop in ArrangeChildren; the two must agree, or the indices there
// would run past the shape computed from this count.
int GridLayoutGroup::ChildCount() const {
    int n = 0;
    if (gameObject() != nullptr)
        for (const auto& c : gameObject()->children())
            if (LayoutUtility::TakesPart(*c)) ++n;
    return n;
}

// The side that isn't fixed or fitted comes from a division rounded up: 7 children in 3 columns
// give (7 + 2) / 3 = 3 rows. Both results are at least 1, even for no children, so callers may
// divide by them.
void GridLayoutGroup::GridShape(int count, Vector2 size, int& columns, int& rows) const {
    const int fixed = std::max(1, constraintCount);
    // One gap is added to the room because n cells have n - 1 gaps: room 320, cell 100 and gap 10
    // give 330 / 110 = 3. The small term keeps rounding from losing a cell that just fits, and the
    // floor on the divisor prevents division by zero.
    auto fitting = [](float room, float cell, float gap) {
        return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / std::max(cell + gap, 0.001f))));
    };
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = std::max(1, (count + columns - 1) / columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = std::max(1, (count + rows - 1) / rows);
    } else if (startAxis == Axis::Horizontal) {
        columns = std::min(std::max(count, 1), fitting(size.x - padding.left - padding.right, cellSize.x, spacing.x));
        rows = std::max(1, (count + columns - 1) / columns);
    } else {
        rows = std::min(std::max(count, 1), fitting(size.y - padding.top - padding.bottom, cellSize.y, spacing.y));
        columns = std::max(1, (count + rows - 1) / rows);
    }
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int n = ChildCount();
    int columns = 1, rows = 1;
    Vector2 size{0, 0};
    if (gameObject() != nullptr) size = gameObject()->rectTransform.sizeDelta;
    GridShape(n, size, columns, rows);
    if (axis == 0) return padding.left + padding.right + columns * cellSize.x + (columns - 1) * spacing.x;
    return padding.top + padding.bottom + rows * cellSize.y + (rows - 1) * spacing.y;
}

void GridLayoutGroup::AddToSignature(VisualKey& key) const {
    key.Add(cellSize).Add(spacing).Add(startCorner).Add(startAxis).Add(constraint).Add(constraintCount);
}

void GridLayoutGroup::ArrangeChildren(Vector2 size) {
    const int n = ChildCount();
    if (n == 0) return;
    int columns = 1, rows = 1;
    GridShape(n, size, columns, rows);
    // A fixed count may exceed the children present. Two children in 5 fixed columns, filled
    // horizontally, make a block 2 cells wide, so alignment places what is really there.
    const int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, n) : columns;
    const int usedRows = startAxis == Axis::Vertical ? std::min(rows, n) : rows;
    const float blockW = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    const float blockH = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    const float x0 = padding.left + AlignmentOffset(0, size.x - padding.left - padding.right, blockW);
    const float y0 = padding.top + AlignmentOffset(1, size.y - padding.top - padding.bottom, blockH);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    int i = 0;
    for (const auto& c : gameObject()->children()) {
        if (!LayoutUtility::TakesPart(*c)) continue;
        int col = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        // Mirrors within the used cells, so an incomplete line leaves its gap on the side opposite
        // the start corner.
        if (fromRight) col = usedColumns - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        SetChildRect(*c, size, x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize.x,
                     cellSize.y);
        ++i;
    }
}

}  // namespace Engine

#pragma once
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in cells of cellSize, `spacing` apart, filled from startCorner along startAxis.
// The number of columns (or rows) is fixed by the constraint or, when flexible, as many as fit.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float MinSize(int axis) const override { return PreferredSize(axis); }
    float PreferredSize(int axis) const override;
    bool ReadsChildSizes() const override { return false; }  // every cell is cellSize

    // Columns and rows for `count` children in a rectangle of the given width and height.
    void GridShape(int count, Vector2 size, int& columns, int& rows) const;

protected:
    void ArrangeChildren(Vector2 size) override;
    void AddToSignature(VisualKey& key) const override;

private:
    int ChildCount() const;
};

}  // namespace Engine

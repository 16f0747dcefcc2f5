#pragma once
#include <vector>

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in a row or a column, `spacing` apart. On an axis where the group controls the
// children's size it gives each its preferred size, shares extra room by their flexible sizes
// (every child counts as flexible with childForceExpand) and, when short of room, shrinks them
// towards their minimum. Elsewhere children keep their own size; with childForceExpand the free
// room is shared between their slots. What is left over places the block by childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    float MinSize(int axis) const override { return Total(axis, 0); }
    float PreferredSize(int axis) const override { return Total(axis, 1); }
    float FlexibleSize(int axis) const override { return Total(axis, 2); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void ArrangeChildren(Vector2 size) override;
    void AddToSignature(VisualKey& key) const override;

private:
    struct ChildSizes {
        GameObject* child;
        float min[2];
        float preferred[2];
        float flexible[2];
    };
    std::vector<ChildSizes> Children() const;
    // 0 minimum, 1 preferred, 2 flexible.
    float Total(int axis, int kind) const;
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }

    bool vertical_;
};

}  // namespace Engine

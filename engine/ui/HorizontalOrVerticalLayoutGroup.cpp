/*
 * Measures and places children in one line, with a single implementation for rows and columns in
 * which axis 0 is width and axis 1 is height. Children() gathers minimum, preferred and flexible
 * sizes per child, and totals, signature and arrangement are all built from that list. Arranging
 * first settles sizes and slots along the main axis, then walks the slots and fits each child on
 * the cross axis.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

std::vector<HorizontalOrVerticalLayoutGroup::ChildSizes> HorizontalOrVerticalLayoutGroup::Children() const {
    std::vector<ChildSizes> out;
    if (gameObject() == nullptr) return out;
    for (const auto& c : gameObject()->children()) {
        if (!LayoutUtility::TakesPart(*c)) continue;
        ChildSizes s{c.get(), {}, {}, {}};
        LayoutUtility::Sizes sizes{};
        // Measuring a child is skipped when the group controls neither axis, as its own sizeDelta
        // then supplies both sizes.
        if (childControlWidth || childControlHeight) sizes = LayoutUtility::GetSizes(*c);
        for (int axis = 0; axis < 2; ++axis) {
            if (Controls(axis)) {
                s.min[axis] = sizes.min[axis];
                s.preferred[axis] = sizes.preferred[axis];
                s.flexible[axis] = sizes.flexible[axis];
            } else {
                const float own = axis == 0 ? c->rectTransform.sizeDelta.x : c->rectTransform.sizeDelta.y;
                s.min[axis] = s.preferred[axis] = own;
                s.flexible[axis] = 0;
            }
            // Applies on uncontrolled axes too: there the weight widens the child's slot in
            // ArrangeChildren while the child keeps its size.
            if (Expands(axis)) s.flexible[axis] = std::max(s.flexible[axis], 1.0f);
        }
        out.push_back(s);
    }
    return out;
}

// Sums along the layout direction and takes the largest child across it. Flexible totals are
// weights rather than lengths, so they return before spacing and padding are added.
float HorizontalOrVerticalLayoutGroup::Total(int axis, int kind) const {
    const auto children = Children();
    const bool along = (axis == 1) == vertical_;
    float total = 0;
    for (const auto& c : children) {
        const float v = kind == 0 ? c.min[axis] : kind == 1 ? c.preferred[axis] : c.flexible[axis];
        total = along ? total + v : std::max(total, v);
    }
    if (kind == 2) return total;
    // The empty check matters because size() - 1 is unsigned and would wrap to a huge number.
    if (along && !children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return total + (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::AddToSignature(VisualKey& key) const {
    key.Add(spacing)
        .Add(childControlWidth)
        .Add(childControlHeight)
        .Add(childForceExpandWidth)
        .Add(childForceExpandHeight);
    // The measured child sizes belong in the key, so a child that changes size changes the
    // signature even when the group's own settings stay the same.
    for (const auto& c : Children()) key.Add(c.min).Add(c.preferred).Add(c.flexible);
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(Vector2 size) {
    const auto children = Children();
    if (children.empty()) return;
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const float extent[2] = {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const float start[2] = {static_cast<float>(padding.left), static_cast<float>(padding.top)};
    const float n = static_cast<float>(children.size());

    float sumMin = 0, sumPref = 0, sumFlex = 0;
    for (const auto& c : children) {
        sumMin += c.min[main];
        sumPref += c.preferred[main];
        sumFlex += c.flexible[main];
    }
    const float room = extent[main] - spacing * (n - 1);

    // Sizes along the main axis and the room each slot takes.
    std::vector<float> sizes, slots;
    // Spare room is split by flexible weight: room 300, preferred 100 and 50, weights 1 and 2
    // leave 150 spare, so the slots become 150 and 150. An uncontrolled child gets the wider slot
    // but keeps its size.
    for (const auto& c : children) {
        float s = c.preferred[main];
        float slot = s;
        if (room >= sumPref) {
            const float extra = sumFlex > 0 ? (room - sumPref) * c.flexible[main] / sumFlex : 0.0f;
            if (Controls(main)) s += extra;
            slot += extra;
        } else if (Controls(main) && sumPref > sumMin) {
            // Every child moves the same fraction from preferred towards minimum. Two children
            // with minimum 50 and preferred 100 in room 150 give t = (150 - 100) / (200 - 100) =
            // 0.5, so 75 each. Below the summed minimum t stays 0 and the children overflow the
            // room.
            const float t = std::max(0.0f, (room - sumMin) / (sumPref - sumMin));
            s = c.min[main] + (c.preferred[main] - c.min[main]) * t;
            slot = s;
        }
        sizes.push_back(s);
        slots.push_back(slot);
    }
    float used = spacing * (n - 1);
    for (float s : slots) used += s;
    float pos = start[main] + AlignmentOffset(main, extent[main], used);

    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& c = children[i];
        float crossSize = c.preferred[cross];
        if (Controls(cross)) {
            // A flexible child may fill the whole extent, others stop at their preferred size. The
            // minimum wins when the extent is smaller, and the inner max keeps the bounds of clamp
            // in order.
            const float upper = c.flexible[cross] > 0 ? extent[cross] : c.preferred[cross];
            crossSize = std::clamp(extent[cross], c.min[cross], std::max(c.min[cross], upper));
        }
        const float crossPos = start[cross] + AlignmentOffset(cross, extent[cross], crossSize);
        // Within a wider slot the child sits by the alignment too.
        const float mainPos = pos + AlignmentOffset(main, slots[i], sizes[i]);
        if (vertical_)
            SetChildRect(*c.child, size, crossPos, mainPos, crossSize, sizes[i]);
        else
            SetChildRect(*c.child, size, mainPos, crossPos, sizes[i], crossSize);
        // Advances by the slot, not the child's size, so the room around a smaller child is kept.
        pos += slots[i] + spacing;
    }
}

}  // namespace Engine

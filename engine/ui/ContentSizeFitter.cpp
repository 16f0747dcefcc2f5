/*
 * Writes the minimum or preferred size of an element's content into its sizeDelta, on each axis
 * that is not unconstrained.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

bool ContentSizeFitter::Fit() {
    GameObject* o = gameObject();
    if (o == nullptr) return false;
    bool changed = false;
    const FitMode modes[2] = {horizontalFit, verticalFit};
    // The width is stored before the height is asked for, so a height that depends on it can use
    // the new value.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        const float size = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*o, axis)
                                                           : LayoutUtility::GetPreferredSize(*o, axis);
        float& current = axis == 0 ? o->rectTransform.sizeDelta.x : o->rectTransform.sizeDelta.y;
        if (current != size) {
            current = size;
            changed = true;
        }
    }
    return changed;
}

}  // namespace Engine

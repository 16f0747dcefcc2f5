/*
 * Once a frame, sums the widths of the active children and the gaps between them, and sets the
 * row's scale from that sum and the space the row has.
 */
#include "screens/menubar/MenuBarRowFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectLayout.h"

namespace Quintara::MenuBar {

float MenuBarRowFit::FitScale(float needed, float available) {
    if (needed <= available || needed <= 0 || available <= 0) return 1.0f;
    return available / needed;
}

void MenuBarRowFit::LateUpdate() {
    auto* row = gameObject();
    const auto space = Engine::RectLayout::SpaceOf(*row);
    if (!space) return;
    float needed = 0;
    int shown = 0;
    for (const auto& child : row->children())
        if (child->activeSelf()) {
            needed += child->rectTransform.sizeDelta.x;
            ++shown;
        }
    // Gaps lie only between shown buttons: four buttons 100 wide with spacing 10 need 430, so a
    // row with 400 is scaled to about 0.93.
    if (auto* group = row->GetComponent<Engine::HorizontalLayoutGroup>())
        needed += group->spacing * static_cast<float>(std::max(0, shown - 1));
    const float scale = FitScale(needed, space->rect.width);
    row->rectTransform.localScale = {scale, scale};
}

}  // namespace Quintara::MenuBar

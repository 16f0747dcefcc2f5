/*
 * Turns viewport fractions into cell sizes; Start must find the grid before AdjustCellSize can do
 * anything.
 */
#include "framework/ui/CorrectGridCellByResolution.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectLayout.h"

namespace KVKit {

void CorrectGridCellByResolution::Start() {
    grid = GetComponent<Engine::GridLayoutGroup>();
    AdjustCellSize();
}

void CorrectGridCellByResolution::AdjustCellSize() {
    if (!grid || !viewport) return;
    // The viewport's rectangle in its own units, as its layout places it.
    const auto space = Engine::RectLayout::SpaceOf(*viewport);
    // Falls back to the viewport's own size delta when the layout yields no rectangle.
    const Engine::Vector2 size = space ? space->rect.size() : viewport->rectTransform.sizeDelta;
    // A viewport 800 wide with a fraction of 0.25 gives cells 200 wide.
    if (xViewPortPercentage != 0.0f) grid->cellSize.x = size.x * xViewPortPercentage;
    if (yViewPortPercentage != 0.0f) grid->cellSize.y = size.y * yViewPortPercentage;
}

}  // namespace KVKit

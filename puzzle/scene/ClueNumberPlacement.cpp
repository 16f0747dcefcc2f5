/*
 * Pins a clue number to the grid-side edge of its holder and stretches it across the clue.
 */
#include "puzzle/scene/ClueNumberPlacement.h"

#include "engine/core/RectTransform.h"

namespace Quintara::Nonogram {

void PlaceClueNumber(Engine::RectTransform& rt, LineType lineType, int index, int count, float step, float away) {
    // With count 3, step 20 and away 0, indexes 0, 1 and 2 give 50, 30 and 10.
    const float fromGrid = step * (static_cast<float>(count - 1 - index) + 0.5f) + away;
    if (lineType == LineType::Column) {
        rt.anchorMin = {0.0f, 0.0f};
        rt.anchorMax = {1.0f, 0.0f};
        rt.sizeDelta = {0.0f, step};
        rt.anchoredPosition = {0.0f, fromGrid};
    } else {
        rt.anchorMin = {1.0f, 0.0f};
        rt.anchorMax = {1.0f, 1.0f};
        rt.sizeDelta = {step, 0.0f};
        rt.anchoredPosition = {-fromGrid, 0.0f};
    }
}

}  // namespace Quintara::Nonogram

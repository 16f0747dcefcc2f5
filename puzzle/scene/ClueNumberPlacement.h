#pragma once
#include "nonogram/clues/LineType.h"

namespace Engine {
struct RectTransform;
}  // namespace Engine

namespace Quintara::Nonogram {

// Places number `index` of a clue's `count` numbers in its holder: `step` apart along the clue,
// counted from the grid side so that the last one sits next to the grid (a column's numbers
// stacked upwards from the grid, a row's leftwards), each moved `away` further from the grid.
void PlaceClueNumber(Engine::RectTransform& rt, LineType lineType, int index, int count, float step, float away);

}  // namespace Quintara::Nonogram

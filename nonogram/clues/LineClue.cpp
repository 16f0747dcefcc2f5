/*
 * Keeps a clue's flag and its segments' flags equal when all change together.
 */
#include "nonogram/clues/LineClue.h"

namespace Quintara::Nonogram {

void LineClue::SetFulfillmentForAll(bool value) {
    Fulfilled = value;
    for (auto& segment : Segments) {
        segment->Fulfilled = value;
    }
}

}  // namespace Quintara::Nonogram

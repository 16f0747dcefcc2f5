/*
 * Reveals the line preset by lineType and index, after recording it as the chosen line.
 */
#include "puzzle/TutorialRandomLineGraphics.h"

#include "puzzle/RandomLine.h"

namespace Quintara::Nonogram {

NonogramChanges TutorialRandomLineGraphics::DecideBoardChanges(NonogramBoard& board) {
    SetChosenLine({lineType, index});
    return RandomLine::RevealLine(board, lineType, index);
}

}  // namespace Quintara::Nonogram

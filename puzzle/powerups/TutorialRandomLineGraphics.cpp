#include "puzzle/powerups/TutorialRandomLineGraphics.h"

#include "puzzle/powerups/RandomLine.h"

namespace Quintara::Nonogram {

NonogramChanges TutorialRandomLineGraphics::DecideBoardChanges(NonogramBoard& board) {
    SetChosenLine({lineType, index});
    return RandomLine::RevealLine(board, lineType, index);
}

}  // namespace Quintara::Nonogram

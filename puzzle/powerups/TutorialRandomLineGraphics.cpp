/*
 * Replaces only the decision step: the fixed line is handed to the inherited lottery as its target
 * and then revealed, wherever the touch fell.
 */
#include "puzzle/powerups/TutorialRandomLineGraphics.h"

#include "puzzle/powerups/TutorialRandomLine.h"

namespace Quintara::Nonogram {

NonogramChanges TutorialRandomLineGraphics::DecideBoardChanges(NonogramBoard& board) {
    Tutorial::TutorialRandomLine rule(lineType, index, board);
    const Line line = rule.ChooseLine();
    SetChosenLine(line);
    return rule.Run(line.Type, line.Index);
}

}  // namespace Quintara::Nonogram

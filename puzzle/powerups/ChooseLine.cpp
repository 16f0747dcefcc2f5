/*
 * Solves a picked line through RandomLine's reveal, so both share one way of filling it.
 */
#include "puzzle/powerups/ChooseLine.h"

#include "puzzle/powerups/RandomLine.h"

namespace Quintara::Nonogram {

std::vector<std::shared_ptr<NonogramChange>> ChooseLine::SolveLine(LineType lineType, int lineIndex) {
    return RandomLine::RevealLine(board, lineType, lineIndex);
}

}  // namespace Quintara::Nonogram

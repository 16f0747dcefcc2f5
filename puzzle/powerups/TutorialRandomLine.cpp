/*
 * Reveals the line it is given through the ordinary random-line reveal, so tutorial and normal
 * play record changes alike.
 */
#include "puzzle/powerups/TutorialRandomLine.h"

#include "puzzle/powerups/RandomLine.h"

namespace Quintara::Tutorial {

std::vector<std::shared_ptr<Nonogram::NonogramChange>> TutorialRandomLine::Run(Nonogram::LineType type, int lineIndex) {
    return Nonogram::RandomLine::RevealLine(board, type, lineIndex);
}

}  // namespace Quintara::Tutorial

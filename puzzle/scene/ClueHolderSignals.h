#pragma once
#include "nonogram/clues/Line.h"

namespace Quintara::Nonogram {

// What a press on a clue holder tells the level screen, for the line it belongs to: the press,
// and its release inside the holder or outside it.
void SendClueHolderPressed(const Line& line);
void SendClueHolderReleased(const Line& line, bool pointerIn);

}  // namespace Quintara::Nonogram

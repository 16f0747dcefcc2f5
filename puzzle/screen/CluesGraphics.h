#pragma once
#include "nonogram/board/ClueMarkedChange.h"
#include "nonogram/clues/LineType.h"
#include "puzzle/screen/NonogramClueHolderGraphics.h"

namespace Quintara::Nonogram {

// View port: the scene implements it.
// The clue holders of every column and row, as the level screen and the powerups drive them.
class CluesGraphics {
public:
    virtual ~CluesGraphics() = default;
    virtual NonogramClueHolderGraphics& GetClueHolder(LineType lineType, int lineIndex) = 0;
    virtual void HighlightClue(LineType lineType, int index) = 0;
    virtual void UnhighlightClue(LineType lineType, int index) = 0;
    virtual void DisplayClueAsWrong(const ClueMarkedChange& markedClue) = 0;
    virtual void DisplayAllCluesAsNotWrong() = 0;
    virtual void BackUpCurrentColors() = 0;
    virtual void RestoreBackedUpColors() = 0;
};

}  // namespace Quintara::Nonogram

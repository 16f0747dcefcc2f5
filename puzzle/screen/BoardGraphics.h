#pragma once
#include "engine/core/Routine.h"
#include "nonogram/board/NonogramCellState.h"
#include "nonogram/clues/LineType.h"
#include "puzzle/screen/HighlightType.h"

namespace Quintara::Nonogram {

class CluesGraphics;
class INonogramInteractor;
class INonogramScreen;

// View port: the scene implements it.
// The board view as the level screen and the powerups drive it.
class BoardGraphics {
public:
    virtual ~BoardGraphics() = default;
    // Builds the view over the screen's board; a frame routine.
    virtual Engine::Routine Init(INonogramScreen& graphics, INonogramInteractor& interactor) = 0;
    // Queues a cell change and marks its column and row for recolouring.
    virtual void PushChange(int x, int y, NonogramCellState state) = 0;
    // Plays the queued cell changes with animation, then recolours the marked clue holders.
    virtual void ResolveChanges() = 0;
    virtual void ResolveCellChanges(bool skipAnimation) = 0;
    void ResolveCellChangesWithoutAnimation() { ResolveCellChanges(true); }
    virtual void ResolveClueChanges() = 0;
    virtual void LockGrid() = 0;
    virtual void UnlockGrid() = 0;
    virtual void BlockedByAssistAnimation(int x, int y) = 0;
    virtual void HighlightCell(int x, int y, HighlightType type) = 0;
    virtual void UnhighlightCell(int x, int y) = 0;
    virtual int GetLineAmount(LineType lineType) const = 0;
    virtual CluesGraphics& Clues() = 0;
    // Lays the built view out again for the current size of its area (as a fresh build at that
    // size would), keeping the zoom inside the board.
    virtual void Relayout() {}
};

}  // namespace Quintara::Nonogram

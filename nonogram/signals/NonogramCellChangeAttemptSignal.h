#pragma once
#include "nonogram/board/CellChangeResult.h"
#include "nonogram/board/NonogramCellChange.h"
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

class NonogramCell;

// Sent for every cell change attempt (with its result) and every forced change (Success).
class NonogramCellChangeAttemptSignal : public GameSignals::Signal {
public:
    NonogramCellChangeAttemptSignal(NonogramCellChange change, CellChangeResult result,
                                    const NonogramCell* sender = nullptr)
        : Change(change), Result(result), Sender(sender) {}

    NonogramCellChange Change;  // the cell's position and its state after the attempt
    CellChangeResult Result;
    // The cell that sent the signal, so a board can tell its own cells from another board's.
    const NonogramCell* Sender;
};

}  // namespace Quintara::Nonogram

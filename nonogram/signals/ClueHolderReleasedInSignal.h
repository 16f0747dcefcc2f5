#pragma once
#include "nonogram/signals/ClueHolderChangedSignal.h"
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// A pointer up inside the clue holder it went down on.
class ClueHolderReleasedInSignal : public ClueHolderChangedSignal {
public:
    ClueHolderReleasedInSignal(Nonogram::LineType lineType, int lineIndex)
        : ClueHolderChangedSignal(lineType, lineIndex) {}
};

}  // namespace Quintara::Nonogram

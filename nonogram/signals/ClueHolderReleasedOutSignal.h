#pragma once
#include "nonogram/signals/ClueHolderChangedSignal.h"
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// A pointer up outside the clue holder it went down on.
class ClueHolderReleasedOutSignal : public ClueHolderChangedSignal {
public:
    ClueHolderReleasedOutSignal(Nonogram::LineType lineType, int lineIndex)
        : ClueHolderChangedSignal(lineType, lineIndex) {}
};

}  // namespace Quintara::Nonogram

#pragma once
#include "nonogram/signals/ClueHolderChangedSignal.h"
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// A pointer down on a clue holder.
class ClueHolderPressedSignal : public ClueHolderChangedSignal {
public:
    ClueHolderPressedSignal(Nonogram::LineType lineType, int lineIndex)
        : ClueHolderChangedSignal(lineType, lineIndex) {}
};

}  // namespace Quintara::Nonogram

#pragma once
#include "nonogram/clues/LineType.h"
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// Base of the clue-holder pointer signals; not sent itself.
class ClueHolderChangedSignal : public GameSignals::Signal {
public:
    Nonogram::LineType LineType;
    int LineIndex;

protected:
    ClueHolderChangedSignal(Nonogram::LineType lineType, int lineIndex) : LineType(lineType), LineIndex(lineIndex) {}
};

}  // namespace Quintara::Nonogram

#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// Sent when a level ends; GotStar is set when the level had not been completed before.
class NonogramFinishedSignal : public GameSignals::Signal {
public:
    explicit NonogramFinishedSignal(bool gotStar) : GotStar(gotStar) {}
    bool GotStar;
};

}  // namespace Quintara::Nonogram

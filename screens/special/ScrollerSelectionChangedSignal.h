#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Special {

// The carousel's selected card was written (also when it did not change).
class ScrollerSelectionChangedSignal : public GameSignals::Signal {
public:
    int SelectedIndex = 0;
};

}  // namespace Quintara::Special

#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Special {

// The special map's carousel changed between its two states.
enum class ScrollerStateName { Released = 0, Pressed = 1 };

class ScrollerStateChangedSignal : public GameSignals::Signal {
public:
    ScrollerStateName State = ScrollerStateName::Released;
};

}  // namespace Quintara::Special

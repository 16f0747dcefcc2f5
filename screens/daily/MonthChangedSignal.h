#pragma once
#include "framework/time/DateTime.h"
#include "startup/signals/Signal.h"

namespace Quintara::Daily {

// The daily calendar's month selector moved to another month; the grid and the month progress
// follow it.
class MonthChangedSignal : public GameSignals::Signal {
public:
    int CurrentMonth = 0;
    int CurrentYear = 0;
    // The 1st of that month at 00:00.
    KVKit::DateTime CurrentDateTime;
};

}  // namespace Quintara::Daily

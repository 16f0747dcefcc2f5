#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Analytics {

// Sent by whoever rewrites the play-statistics row behind the logger's back; the logger reloads it.
class NonogramStatisticsDaoChangedSignal : public GameSignals::Signal {};

}  // namespace Quintara::Analytics

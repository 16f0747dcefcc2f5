#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// Sent through the type-only dispatch after a level restart.
class NonogramLevelReloadedSignal : public GameSignals::Signal {};

}  // namespace Quintara::Nonogram

#pragma once
#include "startup/Signal.h"

namespace Quintara::Nonogram {

// Sent through the type-only dispatch after a level restart.
class NonogramLevelReloadedSignal : public GameSignals::Signal {};

}  // namespace Quintara::Nonogram

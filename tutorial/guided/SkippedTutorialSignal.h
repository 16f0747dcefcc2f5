#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Tutorial {

// Dispatched when the player confirms skipping a tutorial.
class SkippedTutorialSignal : public GameSignals::Signal {};

}  // namespace Quintara::Tutorial

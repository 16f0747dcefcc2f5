#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// Sent as the last step of every powerup run.
class PowerupFinishedSignal : public GameSignals::Signal {};

}  // namespace Quintara::Nonogram

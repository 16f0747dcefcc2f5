#pragma once
#include "persistence/dao/PowerupType.h"
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// Sent once per powerup run, after its effect reached the board model and before it is shown.
class PowerupUsedSignal : public GameSignals::Signal {
public:
    explicit PowerupUsedSignal(PowerupType usedType) : type(usedType) {}
    PowerupType type;
};

}  // namespace Quintara::Nonogram

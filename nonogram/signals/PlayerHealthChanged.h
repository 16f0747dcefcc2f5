#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

enum class HealthChangeType { Set = 0, Damage = 1, Heal = 2 };

// Sent by the lives counter: the lives left and how they changed.
class PlayerHealthChanged : public GameSignals::Signal {
public:
    PlayerHealthChanged(int healthPoints, HealthChangeType changeType)
        : HealthPoints(healthPoints), ChangeType(changeType) {}
    int HealthPoints;
    HealthChangeType ChangeType;
};

}  // namespace Quintara::Nonogram

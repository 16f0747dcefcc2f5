/*
 * Stores the lives as damage against a fixed maximum and announces the resulting health after each
 * change. The amounts are not clamped here.
 */
#include "puzzle/lives/NonogramHealth.h"

#include "nonogram/signals/PlayerHealthChanged.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

namespace {
void Announce(int health, HealthChangeType type) {
    if (auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(PlayerHealthChanged(health, type));
}
}  // namespace

void NonogramHealth::TakeDamage(int amount) {
    // The damage changes before the announcement, so a listener that reads the counter already
    // sees the new health.
    damage_ += amount;
    Announce(GetHealth(), HealthChangeType::Damage);
}

void NonogramHealth::Heal(int amount) {
    damage_ -= amount;
    Announce(GetHealth(), HealthChangeType::Heal);
}

void NonogramHealth::ResetHealth() {
    damage_ = 0;
    Announce(GetHealth(), HealthChangeType::Set);
}

void NonogramHealth::SetHealth(int lives) {
    // With a maximum of 3, setting 2 lives stores a damage of 1.
    damage_ = maxHealth_ - lives;
    Announce(GetHealth(), HealthChangeType::Set);
}

}  // namespace Quintara::Nonogram

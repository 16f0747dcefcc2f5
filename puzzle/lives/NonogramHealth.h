#pragma once

namespace Quintara::Nonogram {

// The lives counter. Every change dispatches PlayerHealthChanged with the new health, through
// the signal dispatcher of GameServices when one is registered.
class NonogramHealth {
public:
    explicit NonogramHealth(int lives) : maxHealth_(lives) {}

    int MaxHealth() const { return maxHealth_; }
    void TakeDamage(int amount);
    void Heal(int amount);
    void ResetHealth();
    void SetHealth(int lives);
    int GetHealth() const { return maxHealth_ - damage_; }
    bool IsDead() const { return damage_ >= maxHealth_; }

private:
    int maxHealth_;
    int damage_ = 0;
};

}  // namespace Quintara::Nonogram

#pragma once

namespace Quintara::Economy {

// The transaction reasons handed with every credit change.
struct CreditsReasons {
    static constexpr const char* LevelFinished = "Level Finished";
    static constexpr const char* PowerupActivation = "Powerup Activation";
    static constexpr const char* HealthPurchase = "Health Purchase";
};

}  // namespace Quintara::Economy

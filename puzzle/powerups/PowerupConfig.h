#pragma once
#include <optional>
#include <string>

#include "persistence/dao/PowerupType.h"
#include "puzzle/powerups/PowerupRemoteConfig.h"

namespace Quintara::Nonogram {

// The data asset of one powerup. Its remote record (price and unlock threshold) is read on
// first use and kept for the asset's lifetime.
class PowerupConfig {
public:
    PowerupConfig() = default;
    explicit PowerupConfig(PowerupType type) : Type(type) {}

    PowerupType Type = PowerupType::ScatterReveal;
    std::string NameLocaleKey;
    std::string UnlockedIcon;
    std::string LockedIcon;

    int Price();
    int StarsToUnlock();
    // The classic campaign's star count has reached the threshold; evaluated on every read.
    bool IsUnlocked();
    void LoadRemoteConfig();

private:
    std::optional<PowerupRemoteConfig> remoteConfig;
};

}  // namespace Quintara::Nonogram

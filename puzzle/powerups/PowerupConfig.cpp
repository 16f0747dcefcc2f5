/*
 * Answers a powerup's price and unlock state from a remote record that is loaded when first
 * needed.
 */
#include "puzzle/powerups/PowerupConfig.h"

#include "campaigns/IClassicCampaignProgression.h"
#include "framework/util/TextFormat.h"
#include "puzzle/powerups/PowerupTypeInfo.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

void PowerupConfig::LoadRemoteConfig() {
    // The key is built from the type's name, so a type missing from the name table throws here.
    const std::string key = KVKit::TextFormat::Format(Constants::RemoteConfigKeys::PowerupRemoteConfigKeyFormat,
                                                      PowerupTypeInfo::Names().at(Type));
    if (auto remote = GameServices::GetService<KVKit::IRemoteConfig>())
        remoteConfig = remote->GetValue<PowerupRemoteConfig>(key);
}

int PowerupConfig::Price() {
    // While no record has been stored, each read tries to load it again, and the price falls back
    // to 0.
    if (!remoteConfig) LoadRemoteConfig();
    return remoteConfig ? remoteConfig->Price : 0;
}

int PowerupConfig::StarsToUnlock() {
    if (!remoteConfig) LoadRemoteConfig();
    return remoteConfig ? remoteConfig->StarsToUnlock : 0;
}

bool PowerupConfig::IsUnlocked() {
    auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
    const int stars = classic ? classic->CurrentStars() : 0;
    // Without a record the threshold is 0, so even a player with no stars passes.
    return stars >= StarsToUnlock();
}

}  // namespace Quintara::Nonogram

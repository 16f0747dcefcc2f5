/*
 * Works out soft currency payouts from the remote record, which is fetched and parsed anew for
 * each query, so a changed record counts from the next call. The two public getters read the
 * amounts and leave the arithmetic to the two Calculate functions, which depend on their arguments
 * alone.
 */
#include "economy/NonogramRewardLib.h"

#include <algorithm>
#include <optional>

#include "economy/softcurrency/SoftCurrencyConfig.h"
#include "engine/core/Debug.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy {

namespace {
// The record of the registered remote configuration; nothing (logged when unusable) without one.
std::optional<SoftCurrencyConfig> RewardConfig() {
    auto remote = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    // No registered configuration ends quietly here, while a record that fails to parse is logged
    // below; both lead to a reward of 0.
    if (!remote) return std::nullopt;
    const std::string& key = Constants::RemoteConfigKeys::SoftCurrencyRemoteConfig;
    std::string error;
    const auto config = SoftCurrencyConfig::Parse(remote->GetValue(key), &error);
    if (!config) {
        Engine::Debug::LogError("[NonogramRewardLib] The record " + key + " cannot be used (" + error +
                                "); the level pays nothing");
    }
    return config;
}
}  // namespace

int NonogramRewardLib::CalculateCompletionReward(int cellCount, int minimumReward, float valuePerCell) {
    // With 50 cells at 0.25 each, a is 12.5: a minimum of 20 pays 20, and a minimum of 5 pays 12.
    const float a = static_cast<float>(cellCount) * valuePerCell;
    const float b = static_cast<float>(minimumReward);
    return static_cast<int>(std::max(a, b));
}

int NonogramRewardLib::CalculateLevelVideoReward(int levelReward, float multiplier, float constant) {
    return static_cast<int>(static_cast<float>(levelReward) * multiplier + constant);
}

int NonogramRewardLib::GetLevelReward(int cellCount) {
    const auto config = RewardConfig();
    if (!config) return 0;
    return CalculateCompletionReward(cellCount, config->EndGameSource.MinimumAmount,
                                     config->EndGameSource.AmountPerPixelProxy());
}

int NonogramRewardLib::GetLevelVideoAdReward(int cellCount) {
    const auto config = RewardConfig();
    if (!config) return 0;
    // The level reward arrives already truncated, so its fraction is lost before multiplying: 12.5
    // becomes 12, and a multiplier of 2 with constant 0 offers 24, not 25.
    return CalculateLevelVideoReward(GetLevelReward(cellCount), config->EndGameRewarded.Multiplier,
                                     static_cast<float>(config->EndGameRewarded.Constant));
}

}  // namespace Quintara::Economy

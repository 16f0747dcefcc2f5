#include "economy/NonogramRewardLib.h"

#include <algorithm>

#include "economy/softcurrency/SoftCurrencyConfig.h"
#include "engine/core/Log.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy {

int NonogramRewardLib::GetLevelReward(int cellCount) {
    auto remote = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remote) return 0;
    const std::string& key = Constants::RemoteConfigKeys::SoftCurrencyRemoteConfig;
    std::string error;
    const auto config = SoftCurrencyConfig::Parse(remote->GetValue(key), &error);
    if (!config) {
        Engine::Debug::LogError("[NonogramRewardLib] The record " + key + " cannot be used (" + error +
                                "); the level pays nothing");
        return 0;
    }
    const float perPixel = config->EndGameSource.AmountPerPixelProxy();
    const auto minimum = static_cast<float>(config->EndGameSource.MinimumAmount);
    return static_cast<int>(std::max(static_cast<float>(cellCount) * perPixel, minimum));
}

}  // namespace Quintara::Economy

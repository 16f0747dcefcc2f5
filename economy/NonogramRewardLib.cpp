#include "economy/NonogramRewardLib.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy {

namespace {
float Number(const nlohmann::json& v) { return v.is_string() ? std::stof(v.get<std::string>()) : v.get<float>(); }
}  // namespace

int NonogramRewardLib::GetLevelReward(int cellCount) {
    auto remote = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remote) return 0;
    const auto json = nlohmann::json::parse(remote->GetValue("SoftCurrencyRemoteConfig"), nullptr, false);
    if (json.is_discarded() || !json.contains("EndGameSource")) return 0;
    try {
        const auto& source = json.at("EndGameSource");
        const float perPixel = Number(source.at("AmountPerPixel"));
        const float minimum = Number(source.at("MinimumAmount"));
        return static_cast<int>(std::max(static_cast<float>(cellCount) * perPixel, minimum));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace Quintara::Economy

/*
 * Turns the JSON text of a remote record into two whole numbers, all or nothing. Load fetches the
 * text from the registered remote configuration and leaves the checking to Read, whose number
 * rules are those of VipService::WholeNumber.
 */
#include "economy/vip/VipOfferFullRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "economy/vip/VipService.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy::Vip {

std::optional<VipOfferFullRemoteConfig> VipOfferFullRemoteConfig::Read(const std::string& text) {
    // The false argument turns off exceptions, so malformed text comes back as a discarded value.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    VipOfferFullRemoteConfig config;
    for (const auto& [field, out] :
         {std::pair{"LevelsToShowOfferAfterFirstSession", &config.LevelsToShowOfferAfterFirstSession},
          std::pair{"ShowSubscriptionOfferAtPlaysMultipleOf", &config.ShowSubscriptionOfferAtPlaysMultipleOf}}) {
        const auto it = json.find(field);
        // An absent field keeps its default of 0, so "{}" gives a record of two zeros.
        if (it == json.end()) continue;
        const auto number = VipService::WholeNumber(*it);
        // One bad field rejects the whole record, even if the other was already read.
        if (!number) return std::nullopt;
        *out = *number;
    }
    return config;
}

std::optional<VipOfferFullRemoteConfig> VipOfferFullRemoteConfig::Load() {
    auto remote = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remote) return std::nullopt;
    return Read(remote->GetValue(Constants::RemoteConfigKeys::VIPOfferFullRemoteConfig));
}

}  // namespace Quintara::Economy::Vip

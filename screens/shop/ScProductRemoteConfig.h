#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Shop {

// One pack's soft currency, read under the pack's product id: whole coins.
struct ScProductRemoteConfig {
    int SoftCurrencyReward = 0;
    int SoftCurrencyRewardVipBonus = 0;
};

}  // namespace Quintara::Shop

// Missing fields are 0; an amount that is not a whole number of 0 or more refuses the record.
template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Shop::ScProductRemoteConfig> {
    static std::optional<Quintara::Shop::ScProductRemoteConfig> Read(const std::string& text);
};

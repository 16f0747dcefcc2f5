#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Campaign {

// The soft-currency price of a past day's level, under "DailyPurchaseRemoteConfig".
struct DailyPurchaseRemoteConfig {
    static constexpr const char* Key = "DailyPurchaseRemoteConfig";

    int Price = 0;
};

}  // namespace Quintara::Campaign

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Campaign::DailyPurchaseRemoteConfig> {
    // An absent price keeps 0; a price of the wrong type throws.
    static std::optional<Quintara::Campaign::DailyPurchaseRemoteConfig> Read(const std::string& text);
};

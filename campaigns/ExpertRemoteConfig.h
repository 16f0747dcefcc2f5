#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Campaign {

// The expert campaign's switches, under "ExpertRemoteConfig".
struct ExpertRemoteConfig {
    static constexpr const char* Key = "ExpertRemoteConfig";

    bool FeatureEnabled = false;
    bool CanUnlockWithStars = false;
    // What the expert purchase popup asks.
    int SoftCurrencyPriceToUnlock = 0;
    int StarsToUnlock = 0;
};

}  // namespace Quintara::Campaign

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Campaign::ExpertRemoteConfig> {
    // Absent fields keep their defaults; a field of the wrong type throws.
    static std::optional<Quintara::Campaign::ExpertRemoteConfig> Read(const std::string& text);
};

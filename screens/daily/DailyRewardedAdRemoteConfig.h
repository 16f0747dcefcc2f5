#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Daily {

// Whether today's daily level may be unlocked by a rewarded ad, and its soft-currency price for
// the players who would otherwise watch one, under "DailyRewardedAdRemoteConfig".
struct DailyRewardedAdRemoteConfig {
    bool IsActive = false;
    int SCCost = 0;
};

}  // namespace Quintara::Daily

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Daily::DailyRewardedAdRemoteConfig> {
    // An absent field keeps its default; a field of the wrong type throws.
    static std::optional<Quintara::Daily::DailyRewardedAdRemoteConfig> Read(const std::string& text);
};

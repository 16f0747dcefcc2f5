#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Nonogram {

// The skip-level offer's remote record, under Key: whether it is on, the store product that buys
// a skip, the play time after which the offer opens by itself, and where skipping is off.
struct SkipLevelRemoteConfig {
    static constexpr const char* Key = "SkipLevelRemoteConfig";

    bool IsEnabled = false;
    // None (absent, null or empty in the text): there is nothing to buy.
    std::optional<std::string> ProductId;
    std::int32_t TimeToTriggerPopupInSeconds = 600;
    // Whether the extra packages may be skipped.
    bool AllowVipPacks = true;
    // Campaign configuration ids and package ids in which skipping is off.
    std::vector<std::string> DisallowCampaigns{"Expert", "Daily", "Surprise", "Special"};
    std::vector<std::string> DisallowPacks{"First_Steps"};
};

}  // namespace Quintara::Nonogram

// Absent fields keep their defaults; a field of the wrong kind fails the whole record.
template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Nonogram::SkipLevelRemoteConfig> {
    static std::optional<Quintara::Nonogram::SkipLevelRemoteConfig> Read(const std::string& text);
};

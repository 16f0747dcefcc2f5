#pragma once
#include <optional>
#include <string>
#include <vector>

#include "campaigns/surprise/RangeInt.h"
#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Campaign {

// The erase-mode event's remote record, under "ErasedLevelRemoteConfig".
struct ErasedLevelRemoteConfig {
    static constexpr const char* Key = "ErasedLevelRemoteConfig";

    // The weekday a season ends on, as its member name in exact case ("Tuesday"); nothing when the
    // record names none.
    std::optional<std::string> SeasonResetDay;
    bool Enabled = false;
    // Classic-campaign stars before the event opens.
    int StarsToUnlock = 0;
    std::vector<std::string> PackageBlackList;
    std::vector<std::string> LevelBlackList;
    // Points one level adds through LevelFinished.
    int CurrentPoints = 0;
    // The target score; the score never goes above it.
    int ToCompletePoints = 0;
    // Soft currency of a claimed reward.
    int ScReward = 0;
    // Accepted cell counts of a level.
    RangeInt TileAmountRange{225, 9999};
};

}  // namespace Quintara::Campaign

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Campaign::ErasedLevelRemoteConfig> {
    // Absent fields keep their defaults; a field of the wrong type throws.
    static std::optional<Quintara::Campaign::ErasedLevelRemoteConfig> Read(const std::string& text);
};

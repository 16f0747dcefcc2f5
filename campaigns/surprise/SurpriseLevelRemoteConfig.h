#pragma once
#include <optional>
#include <string>
#include <vector>

#include "campaigns/surprise/RangeInt.h"
#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Campaign {

// The surprise level's remote record, under "SurpriseLevelRemoteConfig".
struct SurpriseLevelRemoteConfig {
    static constexpr const char* Key = "SurpriseLevelRemoteConfig";

    bool Enabled = false;
    // Exposed only; nothing charges it.
    int SCPrice = 0;
    // Classic-campaign stars before the event opens.
    int StarToUnlock = 0;
    std::vector<std::string> PackageBlackList;
    std::vector<std::string> LevelBlackList;
    // Season points of each won level.
    int BrainPoints = 0;
    // End-of-season soft currency when the ended season beat the best score, and otherwise.
    int BestScoreSeasonScReward = 0;
    int PlayedSeasonScReward = 0;
    // Accepted cell counts of a level.
    RangeInt TileAmountRange{225, 9999};

    SurpriseLevelRemoteConfig() = default;
};

}  // namespace Quintara::Campaign

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Campaign::SurpriseLevelRemoteConfig> {
    // Absent fields keep their defaults; a field of the wrong type throws.
    static std::optional<Quintara::Campaign::SurpriseLevelRemoteConfig> Read(const std::string& text);
};

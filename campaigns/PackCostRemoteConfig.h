#pragma once
#include <map>
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Campaign {

// Package prices of the map campaigns, under "PackCostRemoteConfig": a default price per campaign
// id and per-package prices per campaign id.
struct PackCostRemoteConfig {
    static constexpr const char* Key = "PackCostRemoteConfig";

    bool IsActive = false;
    std::map<std::string, int> DefaultValue;
    std::map<std::string, std::map<std::string, int>> PackCostOverride;
};

}  // namespace Quintara::Campaign

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Campaign::PackCostRemoteConfig> {
    // Absent fields keep their defaults; a field of the wrong type throws.
    static std::optional<Quintara::Campaign::PackCostRemoteConfig> Read(const std::string& text);
};

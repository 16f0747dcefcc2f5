#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/remoteconfig/IRemoteConfig.h"
#include "framework/time/DateTime.h"

namespace Quintara::Campaign {

// Package release dates of the map campaigns, under "PackReleaseDateRemoteConfig": a default date
// per campaign id and per-package dates per campaign id, each a "yyyy-MM-dd" text.
struct PackReleaseDateRemoteConfig {
    static constexpr const char* Key = "PackReleaseDateRemoteConfig";

    bool IsActive = false;
    std::map<std::string, std::string> DefaultValue;
    std::map<std::string, std::map<std::string, std::string>> PackDateOverride;

    // The date of an exact "yyyy-MM-dd" text (a real calendar day), or nothing.
    static std::optional<KVKit::DateTime> ParseDate(std::string_view text);
};

}  // namespace Quintara::Campaign

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Campaign::PackReleaseDateRemoteConfig> {
    // Absent fields keep their defaults; a field of the wrong type throws.
    static std::optional<Quintara::Campaign::PackReleaseDateRemoteConfig> Read(const std::string& text);
};

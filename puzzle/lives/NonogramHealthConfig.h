/*
 * Holds the settings of the lives rule and declares the reader that fills them from remote text.
 */
#pragma once
#include <map>
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Nonogram {

// The lives rule's remote record ("DefeatConditionRemoteConfig").
struct NonogramHealthConfig {
    static constexpr const char* RemoteConfigKey = "DefeatConditionRemoteConfig";

    // These defaults stand when no remote record is found, which leaves the rule switched off
    // outside erase mode.
    bool IsEnabled = false;
    int DefaultMaxHealth = 0;
    // True excludes the package; an entry of false has the same effect as no entry.
    std::map<std::string, bool> ExcludePackages;
    int SCCost = 0;
};

}  // namespace Quintara::Nonogram

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Nonogram::NonogramHealthConfig> {
    static std::optional<Quintara::Nonogram::NonogramHealthConfig> Read(const std::string& text);
};

#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Initialization {

// Whether the player is asked to confirm the content download before the start-up sequence runs.
struct AskDLCDownloadConfig {
    bool IsEnabled = false;

    // The record under "AskDLCDownloadRemoteConfig"; disabled when no configuration is reachable
    // or the record is missing (the lookup logs that).
    static AskDLCDownloadConfig Load();
};

}  // namespace Quintara::Initialization

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Initialization::AskDLCDownloadConfig> {
    static std::optional<Quintara::Initialization::AskDLCDownloadConfig> Read(const std::string& text);
};

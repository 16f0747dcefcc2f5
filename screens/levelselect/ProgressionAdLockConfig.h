#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::LevelSelect {

// Whether the player watches a rewarded ad to unlock the next classic level, under
// "ProgressionAdLockRemoteConfig". The level-select screen keeps it without consulting it.
struct ProgressionAdLockConfig {
    bool IsEnabled = false;

    // The record of the registered remote configuration; the default (off) without one.
    static ProgressionAdLockConfig Load();
};

}  // namespace Quintara::LevelSelect

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::LevelSelect::ProgressionAdLockConfig> {
    // An absent field keeps its default; a field of the wrong type throws.
    static std::optional<Quintara::LevelSelect::ProgressionAdLockConfig> Read(const std::string& text);
};

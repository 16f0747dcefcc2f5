#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Share {

// The level-complete screen's share button, under "EndGameRemoteConfig": whether sharing is on
// (read by nothing: the prize alone shows the button) and the soft currency a share earns.
struct EndGameRemoteConfig {
    bool EnableScreenShare = false;
    int ScreenShareReward = 0;
};

}  // namespace Quintara::Share

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Share::EndGameRemoteConfig> {
    // An absent field keeps its default; a field of the wrong type throws.
    static std::optional<Quintara::Share::EndGameRemoteConfig> Read(const std::string& text);
};

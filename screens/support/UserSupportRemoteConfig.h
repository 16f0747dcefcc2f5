#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Support {

// Whether the support button shows, under "UserSupportRemoteConfig".
struct UserSupportRemoteConfig {
    bool IsEnabled = false;
};

}  // namespace Quintara::Support

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Support::UserSupportRemoteConfig> {
    // An absent field keeps its default; a field of the wrong type throws.
    static std::optional<Quintara::Support::UserSupportRemoteConfig> Read(const std::string& text);
};

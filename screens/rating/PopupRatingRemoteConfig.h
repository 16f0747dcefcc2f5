#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Rating {

// When the rate-the-app popup asks, under "PopupRatingRemoteConfig".
struct PopupRatingRemoteConfig {
    int MinimumStars = 0;
    int ShowEveryNStars = 0;  // 0 or less: the star rule is off
    bool ShowBeforeCompletePack = false;
    int ShowEveryNDailies = 0;  // 0 or less: the daily rule is off
    int MinimumStarsForDailies = 0;
};

}  // namespace Quintara::Rating

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Rating::PopupRatingRemoteConfig> {
    // An absent field keeps its default; a field of the wrong type throws.
    static std::optional<Quintara::Rating::PopupRatingRemoteConfig> Read(const std::string& text);
};

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Survey {

// One survey of the remote list: its page, its coin reward and the classic stars (both ends
// included) at which it is offered.
struct SurveyInfo {
    std::string Id;
    std::string Url;
    std::int32_t StarsRangeFrom = 0;
    std::int32_t StarsRangeTo = 0;
    std::int32_t Coins = 0;
};

// The surveys on offer, in offering order, under Key.
struct SurveyRemoteConfig {
    static constexpr const char* Key = "SurveyRemoteConfig";
    std::vector<SurveyInfo> SurveyList;
};

}  // namespace Quintara::Survey

// Absent fields keep their defaults; a field of the wrong kind fails the whole record.
template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Survey::SurveyRemoteConfig> {
    static std::optional<Quintara::Survey::SurveyRemoteConfig> Read(const std::string& text);
};

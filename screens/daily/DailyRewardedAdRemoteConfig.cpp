/*
 * Parses the record's text and overwrites the defaults field by field; malformed JSON or a root
 * that is not an object throws, so a normal return always carries a config.
 */
#include "screens/daily/DailyRewardedAdRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Daily::DailyRewardedAdRemoteConfig;

std::optional<DailyRewardedAdRemoteConfig> KVKit::RemoteConfigRecordReader<DailyRewardedAdRemoteConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    DailyRewardedAdRemoteConfig config;
    // An explicit null counts as absent, so IsActive stays false instead of reaching the
    // converter.
    if (json.contains("IsActive") && !json.at("IsActive").is_null())
        config.IsActive = Quintara::Nonogram::RemoteRecordText::Bool(json.at("IsActive"));
    if (json.contains("SCCost") && !json.at("SCCost").is_null())
        config.SCCost = Quintara::Nonogram::RemoteRecordText::Int(json, "SCCost");
    return config;
}

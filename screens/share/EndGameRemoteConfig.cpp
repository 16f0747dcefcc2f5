/*
 * Reads the record's JSON text into a config that starts from its defaults, so a field that is
 * absent or null leaves its default standing: {"ScreenShareReward": 25} gives a reward of 25 with
 * EnableScreenShare still false.
 */
#include "screens/share/EndGameRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Share::EndGameRemoteConfig;

std::optional<EndGameRemoteConfig> KVKit::RemoteConfigRecordReader<EndGameRemoteConfig>::Read(const std::string& text) {
    // Text that isn't JSON throws here; JSON of another kind, such as [1], throws below.
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    EndGameRemoteConfig config;
    if (json.contains("EnableScreenShare") && !json.at("EnableScreenShare").is_null())
        config.EnableScreenShare = Quintara::Nonogram::RemoteRecordText::Bool(json.at("EnableScreenShare"));
    if (json.contains("ScreenShareReward") && !json.at("ScreenShareReward").is_null())
        config.ScreenShareReward = Quintara::Nonogram::RemoteRecordText::Int(json, "ScreenShareReward");
    return config;
}

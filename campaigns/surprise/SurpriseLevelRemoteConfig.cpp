/*
 * Reads the remote record by starting from the config's defaults and overwriting a field when its
 * key is found in the parsed JSON.
 */
#include "campaigns/surprise/SurpriseLevelRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Campaign::SurpriseLevelRemoteConfig;

namespace {

namespace Text = Quintara::Nonogram::RemoteRecordText;

using Text::Present;
using Text::ReadInt;
using Text::ReadList;

}  // namespace

std::optional<SurpriseLevelRemoteConfig> KVKit::RemoteConfigRecordReader<SurpriseLevelRemoteConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    // An array, a number or null is valid JSON and gets through parse, so the shape is checked
    // here; text that is not JSON has already thrown.
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    SurpriseLevelRemoteConfig config;
    if (Present(json, "Enabled")) config.Enabled = Text::Bool(json.at("Enabled"));
    ReadInt(json, "SCPrice", config.SCPrice);
    ReadInt(json, "StarToUnlock", config.StarToUnlock);
    ReadList(json, "PackageBlackList", config.PackageBlackList);
    ReadList(json, "LevelBlackList", config.LevelBlackList);
    ReadInt(json, "BrainPoints", config.BrainPoints);
    ReadInt(json, "BestScoreSeasonScReward", config.BestScoreSeasonScReward);
    ReadInt(json, "PlayedSeasonScReward", config.PlayedSeasonScReward);
    if (Present(json, "TileAmountRange"))
        Quintara::Campaign::RangeInt::Read(json.at("TileAmountRange"), config.TileAmountRange);
    // The optional is filled on this one way out: bad input leaves by exception, not as an empty
    // value.
    return config;
}

/*
 * Turns the event's JSON text into a config: it starts from the struct's defaults and overwrites
 * one field after another where the record has a value. Malformed JSON throws in the parser, and
 * valid JSON that is no object throws right after it.
 */
#include "campaigns/erase/ErasedLevelRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Campaign::ErasedLevelRemoteConfig;

namespace {

namespace Text = Quintara::Nonogram::RemoteRecordText;

using Text::Present;
using Text::ReadInt;
using Text::ReadList;

}  // namespace

std::optional<ErasedLevelRemoteConfig> KVKit::RemoteConfigRecordReader<ErasedLevelRemoteConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    ErasedLevelRemoteConfig config;
    // Kept as plain text: whether it names a weekday is not checked here, but a value that is no
    // string throws.
    if (Present(json, "SeasonResetDay")) config.SeasonResetDay = json.at("SeasonResetDay").get<std::string>();
    if (Present(json, "Enabled")) config.Enabled = Text::Bool(json.at("Enabled"));
    ReadInt(json, "StarsToUnlock", config.StarsToUnlock);
    ReadList(json, "PackageBlackList", config.PackageBlackList);
    ReadList(json, "LevelBlackList", config.LevelBlackList);
    ReadInt(json, "CurrentPoints", config.CurrentPoints);
    ReadInt(json, "ToCompletePoints", config.ToCompletePoints);
    ReadInt(json, "ScReward", config.ScReward);
    // Reads into the config's own range, which holds 225 to 9999 until then.
    if (Present(json, "TileAmountRange"))
        Quintara::Campaign::RangeInt::Read(json.at("TileAmountRange"), config.TileAmountRange);
    return config;
}

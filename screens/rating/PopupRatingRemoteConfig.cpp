/*
 * Reads the rating popup's settings from JSON text, starting from the struct's defaults and
 * overwriting the fields that are present. Text that does not parse, or whose top level is not an
 * object, ends in an exception; the optional returned here is never empty.
 */
#include "screens/rating/PopupRatingRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Rating::PopupRatingRemoteConfig;

std::optional<PopupRatingRemoteConfig> KVKit::RemoteConfigRecordReader<PopupRatingRemoteConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    using Quintara::Nonogram::RemoteRecordText::Bool;
    using Quintara::Nonogram::RemoteRecordText::Int;
    PopupRatingRemoteConfig config;
    // A field set to null counts as absent, so {"MinimumStars": null} leaves MinimumStars at 0.
    auto has = [&json](const char* key) { return json.contains(key) && !json.at(key).is_null(); };
    if (has("MinimumStars")) config.MinimumStars = Int(json, "MinimumStars");
    if (has("ShowEveryNStars")) config.ShowEveryNStars = Int(json, "ShowEveryNStars");
    if (has("ShowBeforeCompletePack")) config.ShowBeforeCompletePack = Bool(json.at("ShowBeforeCompletePack"));
    if (has("ShowEveryNDailies")) config.ShowEveryNDailies = Int(json, "ShowEveryNDailies");
    if (has("MinimumStarsForDailies")) config.MinimumStarsForDailies = Int(json, "MinimumStarsForDailies");
    return config;
}

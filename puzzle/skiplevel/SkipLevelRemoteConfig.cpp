/*
 * Turns the record's JSON text into a config, all or nothing: fields found in the text overwrite
 * the struct's defaults, and a JSON error on the way yields no record.
 */
#include "puzzle/skiplevel/SkipLevelRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "nonogram/levels/RemoteRecordText.h"

namespace Text = Quintara::Nonogram::RemoteRecordText;

// Numbers and flags may come as quoted text ("true", "600"), as in the other built-in records.
std::optional<Quintara::Nonogram::SkipLevelRemoteConfig>
KVKit::RemoteConfigRecordReader<Quintara::Nonogram::SkipLevelRemoteConfig>::Read(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // leaves by the next line.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        Quintara::Nonogram::SkipLevelRemoteConfig config;
        // The contains checks are required: operator[] on a const object must not be given an
        // absent key.
        if (json.contains("IsEnabled")) config.IsEnabled = Text::Bool(json["IsEnabled"]);
        // A null would make get<std::string> throw and lose the whole record, so it is passed
        // over.
        if (json.contains("ProductId") && !json["ProductId"].is_null()) {
            auto id = json["ProductId"].get<std::string>();
            if (!id.empty()) config.ProductId = std::move(id);
        }
        if (json.contains("TimeToTriggerPopupInSeconds"))
            config.TimeToTriggerPopupInSeconds = Text::Int(json, "TimeToTriggerPopupInSeconds");
        if (json.contains("AllowVipPacks")) config.AllowVipPacks = Text::Bool(json["AllowVipPacks"]);
        // A list in the text replaces the default one instead of adding to it: ["Daily"] leaves
        // Expert, Surprise and Special allowed.
        if (json.contains("DisallowCampaigns"))
            config.DisallowCampaigns = json["DisallowCampaigns"].get<std::vector<std::string>>();
        if (json.contains("DisallowPacks"))
            config.DisallowPacks = json["DisallowPacks"].get<std::vector<std::string>>();
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

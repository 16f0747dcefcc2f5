#include "puzzle/skiplevel/SkipLevelRemoteConfig.h"

#include <nlohmann/json.hpp>

std::optional<Quintara::Nonogram::SkipLevelRemoteConfig>
KVKit::RemoteConfigRecordReader<Quintara::Nonogram::SkipLevelRemoteConfig>::Read(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        Quintara::Nonogram::SkipLevelRemoteConfig config;
        config.IsEnabled = json.value("IsEnabled", config.IsEnabled);
        if (json.contains("ProductId") && !json["ProductId"].is_null()) {
            auto id = json["ProductId"].get<std::string>();
            if (!id.empty()) config.ProductId = std::move(id);
        }
        config.TimeToTriggerPopupInSeconds =
            json.value("TimeToTriggerPopupInSeconds", config.TimeToTriggerPopupInSeconds);
        config.AllowVipPacks = json.value("AllowVipPacks", config.AllowVipPacks);
        if (json.contains("DisallowCampaigns"))
            config.DisallowCampaigns = json["DisallowCampaigns"].get<std::vector<std::string>>();
        if (json.contains("DisallowPacks"))
            config.DisallowPacks = json["DisallowPacks"].get<std::vector<std::string>>();
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

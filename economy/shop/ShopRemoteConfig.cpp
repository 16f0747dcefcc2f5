#include "economy/shop/ShopRemoteConfig.h"

#include <nlohmann/json.hpp>

std::optional<Quintara::Economy::ShopRemoteConfig>
KVKit::RemoteConfigRecordReader<Quintara::Economy::ShopRemoteConfig>::Read(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        Quintara::Economy::ShopRemoteConfig config;
        if (json.contains("AvailablePacks"))
            config.AvailablePacks = json["AvailablePacks"].get<std::vector<std::string>>();
        if (json.contains("ShopTags")) {
            const auto& tags = json["ShopTags"];
            config.ShopTags.BestDealProductId = tags.value("BestDealProductId", "");
            config.ShopTags.MostPopularProductId = tags.value("MostPopularProductId", "");
        }
        if (json.contains("ShopRewardAdRemoteConfig")) {
            const auto& ad = json["ShopRewardAdRemoteConfig"];
            auto& offer = config.ShopRewardAdRemoteConfig;
            offer.IsActive = ad.value("IsActive", false);
            offer.CreditName = ad.value("CreditName", "");
            offer.CreditAmount = ad.value("CreditAmount", 0);
            offer.SessionRewardLimitAmount = ad.value("SessionRewardLimitAmount", 0);
            offer.VIPSCCreditsBonus = ad.value("VIPSCCreditsBonus", 0);
        }
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

/*
 * Reads the shop's remote record from JSON text, section by section, into a config that starts at
 * its defaults. Flags and whole numbers go through the shared record helpers, the rest through the
 * JSON library's own conversions. The config is returned only after the last section, so a
 * half-filled one never gets out.
 */
#include "economy/shop/ShopRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "economy/credits/RemoteNumber.h"

namespace {

// The built-in records carry their flags and numbers as quoted text ("true", "50") as well.
using Quintara::Economy::RemoteRecord::Flag;
using Quintara::Economy::RemoteRecord::Whole;

}  // namespace

std::optional<Quintara::Economy::ShopRemoteConfig>
KVKit::RemoteConfigRecordReader<Quintara::Economy::ShopRemoteConfig>::Read(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value, which is no object either, so
    // one check covers both.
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
            offer.IsActive = Flag(ad, "IsActive");
            // Unlike Flag, which finds no field in a non-object and gives false, value() throws
            // there.
            offer.CreditName = ad.value("CreditName", "");
            offer.CreditAmount = Whole(ad, "CreditAmount");
            offer.SessionRewardLimitAmount = Whole(ad, "SessionRewardLimitAmount");
            offer.VIPSCCreditsBonus = Whole(ad, "VIPSCCreditsBonus");
        }
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    } catch (const std::invalid_argument&) {
        // Flag and Whole throw this type, which the JSON handler does not catch.
        return std::nullopt;
    }
}

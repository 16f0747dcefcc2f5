/*
 * Turns the text of the shop's remote record into a ShopRemoteConfig. Flag and Whole throw
 * std::invalid_argument for a field they can't accept, and the JSON library throws its own
 * exceptions for wrong types. Read catches both, so the caller gets a complete config or nothing,
 * not a half-filled one.
 */
#include "economy/shop/ShopRemoteConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "economy/credits/RemoteNumber.h"

namespace {

// The built-in records carry their flags and numbers as quoted text ("true", "50") as well.
bool Flag(const nlohmann::json& record, const char* field) {
    const auto it = record.find(field);
    if (it == record.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // Only these spellings pass; "TRUE", "1" or the number 1 fail the record.
    if (it->is_string() && (*it == "true" || *it == "True")) return true;
    if (it->is_string() && (*it == "false" || *it == "False")) return false;
    throw std::invalid_argument(field);
}

int32_t Whole(const nlohmann::json& record, const char* field) {
    const auto it = record.find(field);
    if (it == record.end()) return 0;
    const auto number = Quintara::Economy::RemoteNumber::Read(*it);
    // 50 passes, 50.5 fails the trunc test and 3000000000 the range test. The range has to be
    // checked before the cast, which is undefined for a double that does not fit.
    if (!number || std::trunc(*number) != *number || std::abs(*number) > 2147483647.0)
        throw std::invalid_argument(field);
    return static_cast<int32_t>(*number);
}

}  // namespace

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
            // value() gives the default for a missing field but throws when the field is not a
            // string or the tags are not an object.
            config.ShopTags.BestDealProductId = tags.value("BestDealProductId", "");
            config.ShopTags.MostPopularProductId = tags.value("MostPopularProductId", "");
        }
        if (json.contains("ShopRewardAdRemoteConfig")) {
            const auto& ad = json["ShopRewardAdRemoteConfig"];
            auto& offer = config.ShopRewardAdRemoteConfig;
            offer.IsActive = Flag(ad, "IsActive");
            // Also catches an offer that is not an object: Flag finds no field in it and returns
            // false, but value() throws.
            offer.CreditName = ad.value("CreditName", "");
            offer.CreditAmount = Whole(ad, "CreditAmount");
            offer.SessionRewardLimitAmount = Whole(ad, "SessionRewardLimitAmount");
            offer.VIPSCCreditsBonus = Whole(ad, "VIPSCCreditsBonus");
        }
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

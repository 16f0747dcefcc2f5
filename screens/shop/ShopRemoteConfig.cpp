/*
 * Turns the JSON text of the shop's remote records into typed configuration structs. Each reader
 * parses the text, requires an object at the top and then pulls its fields through small helpers
 * that treat a missing field and a JSON null alike. A refusal reaches the caller in two ways: as
 * an empty optional for a wrong outer shape or pack list, or as an exception for text that does
 * not parse and for other fields of the wrong kind.
 */
#include "screens/shop/ShopRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

using Quintara::Shop::ScProductRemoteConfig;
using Quintara::Shop::ShopRemoteConfig;

namespace {

// The pointer leads into the given object, so it must not outlive the parsed document.
const nlohmann::json* Field(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string Text(const nlohmann::json& object, const char* name) {
    const auto* field = Field(object, name);
    if (!field) return {};
    if (!field->is_string()) throw std::invalid_argument(std::string(name) + " is not a text");
    return field->get<std::string>();
}

int Amount(const nlohmann::json& object, const char* name) {
    const auto* field = Field(object, name);
    if (!field) return 0;
    // The range is checked on the wide value before the narrowing read below: 2147483647 passes,
    // 2147483648 and -1 throw. A fraction such as 12.5 is no JSON integer and throws too.
    if (!field->is_number_integer() || field->get<long long>() < 0 || field->get<long long>() > INT32_MAX)
        throw std::invalid_argument(std::string(name) + " is not an amount");
    return field->get<int>();
}

bool Flag(const nlohmann::json& object, const char* name) {
    const auto* field = Field(object, name);
    if (!field) return false;
    if (!field->is_boolean()) throw std::invalid_argument(std::string(name) + " is not a flag");
    return field->get<bool>();
}

const nlohmann::json& Object(const nlohmann::json& object, const char* name) {
    // Static because a reference is returned: a missing section must still refer to a living
    // object, from which the fields then read their defaults.
    static const nlohmann::json empty = nlohmann::json::object();
    const auto* field = Field(object, name);
    if (!field) return empty;
    if (!field->is_object()) throw std::invalid_argument(std::string(name) + " is not an object");
    return *field;
}

}  // namespace

std::optional<ShopRemoteConfig> KVKit::RemoteConfigRecordReader<ShopRemoteConfig>::Read(const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) return std::nullopt;
    ShopRemoteConfig config;
    if (const auto* packs = Field(json, "AvailablePacks")) {
        if (!packs->is_array()) return std::nullopt;
        // Order and duplicates are kept. One entry that is not a text refuses the whole record,
        // not just that entry.
        for (const auto& pack : *packs) {
            if (!pack.is_string()) return std::nullopt;
            config.AvailablePacks.push_back(pack.get<std::string>());
        }
    }
    const auto& tags = Object(json, "ShopTags");
    config.ShopTags.BestDealProductId = Text(tags, "BestDealProductId");
    config.ShopTags.MostPopularProductId = Text(tags, "MostPopularProductId");
    const auto& ad = Object(json, "ShopRewardAdRemoteConfig");
    config.ShopRewardAdRemoteConfig.IsActive = Flag(ad, "IsActive");
    config.ShopRewardAdRemoteConfig.CreditName = Text(ad, "CreditName");
    config.ShopRewardAdRemoteConfig.CreditAmount = Amount(ad, "CreditAmount");
    config.ShopRewardAdRemoteConfig.SessionRewardLimitAmount = Amount(ad, "SessionRewardLimitAmount");
    config.ShopRewardAdRemoteConfig.VIPSCCreditsBonus = Amount(ad, "VIPSCCreditsBonus");
    return config;
}

std::optional<ScProductRemoteConfig> KVKit::RemoteConfigRecordReader<ScProductRemoteConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) return std::nullopt;
    ScProductRemoteConfig config;
    config.SoftCurrencyReward = Amount(json, "SoftCurrencyReward");
    config.SoftCurrencyRewardVipBonus = Amount(json, "SoftCurrencyRewardVipBonus");
    return config;
}

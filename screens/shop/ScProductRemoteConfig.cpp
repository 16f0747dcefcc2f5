/*
 * Turns the text of a pack's record into its two coin amounts. Text that is a JSON value but not
 * an object gives no record; text that does not parse, or a bad amount, leaves by an exception.
 */
#include "screens/shop/ScProductRemoteConfig.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

using Quintara::Shop::ScProductRemoteConfig;

namespace {
int Amount(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return 0;
    // Checked as long long before the int read below, so 3000000000 is refused, not cut down.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > INT32_MAX)
        throw std::invalid_argument(std::string(name) + " is not an amount");
    return it->get<int>();
}
}  // namespace

std::optional<ScProductRemoteConfig> KVKit::RemoteConfigRecordReader<ScProductRemoteConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) return std::nullopt;
    ScProductRemoteConfig config;
    config.SoftCurrencyReward = Amount(json, "SoftCurrencyReward");
    config.SoftCurrencyRewardVipBonus = Amount(json, "SoftCurrencyRewardVipBonus");
    return config;
}

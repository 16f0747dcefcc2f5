/*
 * Parses the price record from JSON text, where malformed text, a non-object or an unusable price
 * leaves as an exception and a null price counts as absent.
 */
#include "campaigns/daily/DailyPurchaseRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "nonogram/levels/RemoteRecordText.h"

std::optional<Quintara::Campaign::DailyPurchaseRemoteConfig>
KVKit::RemoteConfigRecordReader<Quintara::Campaign::DailyPurchaseRemoteConfig>::Read(const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    Quintara::Campaign::DailyPurchaseRemoteConfig config;
    // The built-in defaults may carry the number as quoted text.
    if (json.contains("Price") && !json.at("Price").is_null())
        config.Price = Quintara::Nonogram::RemoteRecordText::Int(json, "Price");
    // An empty optional is never returned; failures are reported by throwing.
    return config;
}

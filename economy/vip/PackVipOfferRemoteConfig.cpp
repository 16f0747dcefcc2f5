/*
 * Turns the JSON text of the two remote records into structs. Text that does not parse, or whose
 * top level is not an object, gives no record, and so does a library exception while the fields
 * are read; the caller never gets a half-filled struct.
 */
#include "economy/vip/PackVipOfferRemoteConfig.h"

#include <nlohmann/json.hpp>

using Quintara::Economy::Vip::PackVipOfferItemRemoteConfig;
using Quintara::Economy::Vip::PackVipOfferRemoteConfig;
using Quintara::Economy::Vip::VipLifetimeOfferRemoteConfig;

std::optional<PackVipOfferRemoteConfig> KVKit::RemoteConfigRecordReader<PackVipOfferRemoteConfig>::Read(
    const std::string& text) {
    // The false argument turns off parse exceptions: bad text gives a discarded value, which fails
    // the object test below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        PackVipOfferRemoteConfig config;
        config.IsActive = json.value("IsActive", false);
        if (json.contains("Offers")) {
            // One entry that is not an object, or has a field of the wrong kind, throws and drops
            // the offers already read. With no "Offers" key the list stays empty and the record is
            // still valid.
            for (const auto& entry : json.at("Offers")) {
                PackVipOfferItemRemoteConfig item;
                item.IsActive = entry.value("IsActive", false);
                item.OfferDuration = entry.value("OfferDuration", 0);
                item.PackIdTrigger = entry.value("PackIdTrigger", "");
                item.MainPackId = entry.value("MainPackId", "");
                item.MainPackProductId = entry.value("MainPackProductId", "");
                item.BundleId = entry.value("BundleId", "");
                item.BundleProductId = entry.value("BundleProductId", "");
                config.Offers.push_back(std::move(item));
            }
        }
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The text {} is a valid record with the offer disabled and the numbers at 0, while [] gives none.
std::optional<VipLifetimeOfferRemoteConfig> KVKit::RemoteConfigRecordReader<VipLifetimeOfferRemoteConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        VipLifetimeOfferRemoteConfig config;
        config.discountPercentage = json.value("discountPercentage", 0);
        config.isEnabled = json.value("isEnabled", false);
        config.offerDelayInHours = json.value("offerDelayInHours", 0);
        config.offerDurationInHours = json.value("offerDurationInHours", 0);
        config.requiredStars = json.value("requiredStars", 0);
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

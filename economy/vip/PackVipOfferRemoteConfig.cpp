/*
 * Turns the JSON text of the two VIP offer records into typed structs, all or nothing. Each Read
 * parses the text, insists on an object at the root and then fills its struct field by field
 * through Flag, Whole and Text. A field of the wrong kind surfaces as std::invalid_argument, which
 * Read catches and answers with an empty optional, so bad remote text never reaches the caller as
 * an exception of that type.
 */
#include "economy/vip/PackVipOfferRemoteConfig.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "economy/credits/RemoteNumber.h"

using Quintara::Economy::Vip::PackVipOfferItemRemoteConfig;
using Quintara::Economy::Vip::PackVipOfferRemoteConfig;
using Quintara::Economy::Vip::VipLifetimeOfferRemoteConfig;

namespace {

using Json = nlohmann::json;

// The built-in records write flags and numbers as text ("false", "48"); JSON bools and numbers
// are read as well. A present field of another kind fails the whole record.
using Quintara::Economy::RemoteRecord::Flag;
using Quintara::Economy::RemoteRecord::Whole;

// A missing field gives an empty string, but a present one must be a JSON string: 2 or null
// throws, with the field's name as the message.
std::string Text(const Json& record, const char* field) {
    const auto it = record.find(field);
    if (it == record.end()) return {};
    if (!it->is_string()) throw std::invalid_argument(field);
    return it->get<std::string>();
}

}  // namespace

std::optional<PackVipOfferRemoteConfig> KVKit::RemoteConfigRecordReader<PackVipOfferRemoteConfig>::Read(
    const std::string& text) {
    // The false turns parse exceptions off: malformed text yields a discarded value, which is no
    // object, so the next check refuses it along with arrays and bare values.
    const auto json = Json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        PackVipOfferRemoteConfig config;
        config.IsActive = Flag(json, "IsActive");
        // A record without Offers is still valid and has no offers; an Offers of another kind,
        // such as {}, is refused.
        if (const auto offers = json.find("Offers"); offers != json.end()) {
            if (!offers->is_array()) return std::nullopt;
            for (const auto& entry : *offers) {
                // One bad entry also discards the offers read before it, since config is returned
                // only after the loop.
                if (!entry.is_object()) return std::nullopt;
                PackVipOfferItemRemoteConfig item;
                item.IsActive = Flag(entry, "IsActive");
                item.OfferDuration = Whole(entry, "OfferDuration");
                item.PackIdTrigger = Text(entry, "PackIdTrigger");
                item.MainPackId = Text(entry, "MainPackId");
                item.MainPackProductId = Text(entry, "MainPackProductId");
                item.BundleId = Text(entry, "BundleId");
                item.BundleProductId = Text(entry, "BundleProductId");
                config.Offers.push_back(std::move(item));
            }
        }
        return config;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<VipLifetimeOfferRemoteConfig> KVKit::RemoteConfigRecordReader<VipLifetimeOfferRemoteConfig>::Read(
    const std::string& text) {
    const auto json = Json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        VipLifetimeOfferRemoteConfig config;
        config.discountPercentage = Whole(json, "discountPercentage");
        config.isEnabled = Flag(json, "isEnabled");
        config.offerDelayInHours = Whole(json, "offerDelayInHours");
        config.offerDurationInHours = Whole(json, "offerDurationInHours");
        config.requiredStars = Whole(json, "requiredStars");
        return config;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

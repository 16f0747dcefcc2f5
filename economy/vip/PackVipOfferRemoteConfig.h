#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Economy::Vip {

// One offer of the pack-VIP record: the package whose completion starts it, how long it runs (in
// hours), the main package and the bundle it sells and their store products.
struct PackVipOfferItemRemoteConfig {
    bool IsActive = false;
    std::int32_t OfferDuration = 0;
    std::string PackIdTrigger;
    std::string MainPackId;
    std::string MainPackProductId;
    std::string BundleId;
    std::string BundleProductId;
};

// The pack-VIP bundle offer's remote record, under KEY: the feature switch and the offers.
struct PackVipOfferRemoteConfig {
    static constexpr const char* KEY = "PackVipOfferRemoteConfig";
    bool IsActive = false;
    std::vector<PackVipOfferItemRemoteConfig> Offers;
};

// The lifetime VIP offer's remote record, under KEY.
struct VipLifetimeOfferRemoteConfig {
    static constexpr const char* KEY = "VipLifetimeOfferRemoteConfig";
    std::int32_t discountPercentage = 0;
    bool isEnabled = false;
    std::int32_t offerDelayInHours = 0;
    std::int32_t offerDurationInHours = 0;
    std::int32_t requiredStars = 0;
};

}  // namespace Quintara::Economy::Vip

// Missing fields stay empty, false or 0; a field of the wrong kind fails the whole record.
template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Economy::Vip::PackVipOfferRemoteConfig> {
    static std::optional<Quintara::Economy::Vip::PackVipOfferRemoteConfig> Read(const std::string& text);
};
template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Economy::Vip::VipLifetimeOfferRemoteConfig> {
    static std::optional<Quintara::Economy::Vip::VipLifetimeOfferRemoteConfig> Read(const std::string& text);
};

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Shop {

// Which products carry a tag in the shop.
struct ShopTags {
    std::string BestDealProductId;
    std::string MostPopularProductId;
};

// The shop's rewarded-ad offer.
struct ShopRewardAdRemoteConfig {
    bool IsActive = false;
    std::string CreditName;
    int CreditAmount = 0;
    int SessionRewardLimitAmount = 0;
    int VIPSCCreditsBonus = 0;
};

// The remote record "ShopRemoteConfig": the packs the shop offers and their tags.
struct ShopRemoteConfig {
    static constexpr const char* Key = "ShopRemoteConfig";
    std::vector<std::string> AvailablePacks;
    Shop::ShopTags ShopTags;
    Shop::ShopRewardAdRemoteConfig ShopRewardAdRemoteConfig;
};

// One pack's soft currency, read under the pack's product id.
struct ScProductRemoteConfig {
    int SoftCurrencyReward = 0;
    int SoftCurrencyRewardVipBonus = 0;
};

}  // namespace Quintara::Shop

// Missing fields are empty, false or 0; a field of the wrong kind, or a negative amount, refuses
// the record.
template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Shop::ShopRemoteConfig> {
    static std::optional<Quintara::Shop::ShopRemoteConfig> Read(const std::string& text);
};
template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Shop::ScProductRemoteConfig> {
    static std::optional<Quintara::Shop::ScProductRemoteConfig> Read(const std::string& text);
};

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Economy {

// Which products the shop shows with a tag.
struct ShopTags {
    std::string BestDealProductId;
    std::string MostPopularProductId;
};

// The shop's rewarded-ad offer.
struct ShopRewardAdRemoteConfig {
    bool IsActive = false;
    std::string CreditName;
    int32_t CreditAmount = 0;
    int32_t SessionRewardLimitAmount = 0;
    int32_t VIPSCCreditsBonus = 0;
};

// The shop's remote record, under KEY: the soft-currency packs offered, the tags, the ad offer.
struct ShopRemoteConfig {
    static constexpr const char* KEY = "ShopRemoteConfig";
    std::vector<std::string> AvailablePacks;
    Economy::ShopTags ShopTags;
    Economy::ShopRewardAdRemoteConfig ShopRewardAdRemoteConfig;
};

}  // namespace Quintara::Economy

// Missing fields stay empty, false or 0; a field of the wrong kind fails the whole record.
template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Economy::ShopRemoteConfig> {
    static std::optional<Quintara::Economy::ShopRemoteConfig> Read(const std::string& text);
};

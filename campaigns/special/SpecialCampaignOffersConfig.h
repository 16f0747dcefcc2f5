#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/special/PackageOfferConfig.h"
#include "campaigns/special/PackageRewardConfig.h"
#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Campaign {

// The special campaign's remote record, under "SpecialCampaignOffersRemoteConfig": the classic
// stars that open the campaign, its store offers in display order and the reward of each package.
struct SpecialCampaignOffersConfig {
    static constexpr const char* Key = "SpecialCampaignOffersRemoteConfig";

    int RequiredStars = 0;
    std::vector<PackageOfferConfig> Offers;
    std::map<std::string, PackageRewardConfig> Rewards;
};

}  // namespace Quintara::Campaign

template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Campaign::SpecialCampaignOffersConfig> {
    // Absent fields keep their defaults; a field of the wrong type throws.
    static std::optional<Quintara::Campaign::SpecialCampaignOffersConfig> Read(const std::string& text);
};

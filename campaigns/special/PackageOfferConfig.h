#pragma once
#include <string>

namespace Quintara::Campaign {

// One time-limited store offer of a seasonal package: a product for VIP players and one for the
// others, from the first day OfferStart ("yyyy-MM-dd", 00:00 local) for OfferDuration days.
struct PackageOfferConfig {
    bool IsEnabled = false;
    std::string PackageId;
    std::string PackageProductId;
    std::string PackageProductIdVip;
    std::string OfferStart;
    // Carried by the record; the package's reward comes from the campaign's Rewards.
    int SoftCurrencyReward = 0;
    int SoftCurrencyRewardVipBonus = 0;
    double OfferDuration = 0;
};

}  // namespace Quintara::Campaign

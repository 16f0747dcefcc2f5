#pragma once
#include <string>

namespace Quintara::Campaign {

// A dated store offer for one seasonal package, as the remote record holds it: the product a VIP
// player buys and the regular one, the first day (OfferStart, "yyyy-MM-dd" from local midnight) and
// how many days it runs (OfferDuration).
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

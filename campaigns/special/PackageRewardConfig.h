#pragma once

namespace Quintara::Campaign {

// The coins a finished seasonal package pays, once; a VIP player gets the bonus on top.
struct PackageRewardConfig {
    int SoftCurrencyReward = 0;
    int SoftCurrencyRewardVipBonus = 0;
};

}  // namespace Quintara::Campaign

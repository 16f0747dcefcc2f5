#pragma once

namespace Quintara::Campaign {

// The one-time soft-currency reward of a finished seasonal package; a VIP player gets the bonus
// on top.
struct PackageRewardConfig {
    int SoftCurrencyReward = 0;
    int SoftCurrencyRewardVipBonus = 0;
};

}  // namespace Quintara::Campaign

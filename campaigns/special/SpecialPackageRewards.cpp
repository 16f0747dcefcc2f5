/*
 * Turns a finished package's reward entry into a single payment. Claim looks up the entry, stops
 * if the database already holds the claim, then passes the amount and a callback that writes the
 * claim to the caller's pay function. Crediting the player is left to that function; this code
 * decides the amount and reports it only once the claim is stored.
 */
#include "campaigns/special/SpecialPackageRewards.h"

#include "campaigns/special/ISpecialCampaignProgression.h"
#include "engine/core/Debug.h"
#include "persistence/dao/PackageRewardDao.h"

namespace Quintara::Campaign {

int SpecialPackageRewards::RewardAmount(const PackageRewardConfig& reward, bool isVip) {
    return reward.SoftCurrencyReward + (isVip ? reward.SoftCurrencyRewardVipBonus : 0);
}

std::optional<int> SpecialPackageRewards::Claim(Persistence::IDatabase& database,
                                                const ISpecialCampaignProgression& campaign,
                                                const std::string& packageId, bool isVip, const PayWithClaim& pay) {
    const auto reward = campaign.GetPackageRewardConfig(packageId);
    if (!reward) {
        Engine::Debug::LogError("[SpecialPackageRewards] The special package \"" + packageId +
                                "\" has no reward entry in SpecialCampaignOffersRemoteConfig: nothing is paid");
        return std::nullopt;
    }
    if (Persistence::PackageRewardDao::IsPackageRewardClaimed(database, packageId)) return std::nullopt;
    const auto storeClaim = [&] {
        // The claim is read back after the write, so the result tells whether it is in the
        // database, not just that a write was attempted.
        Persistence::PackageRewardDao::MarkRewardAsClaimed(database, packageId);
        return Persistence::PackageRewardDao::IsPackageRewardClaimed(database, packageId);
    };
    const int amount = RewardAmount(*reward, isVip);
    // An empty pay function is allowed: the claim is then stored alone and the amount is still
    // returned, though nothing was credited here.
    if (!(pay ? pay(amount, storeClaim) : storeClaim())) {
        Engine::Debug::LogError("[SpecialPackageRewards] The claim of \"" + packageId +
                                "\" could not be stored: its reward is not paid now");
        return std::nullopt;
    }
    return amount;
}

}  // namespace Quintara::Campaign

#pragma once
#include <functional>
#include <optional>
#include <string>

#include "campaigns/special/PackageRewardConfig.h"

namespace Quintara::Persistence {
class IDatabase;
}

namespace Quintara::Campaign {

class ISpecialCampaignProgression;

// The one-time reward of a finished special package.
struct SpecialPackageRewards {
    static constexpr const char* Reason = "Special Package Reward";

    // The reward record's amount, with the VIP bonus for a VIP player.
    static int RewardAmount(const PackageRewardConfig& reward, bool isVip);

    // Pays `amount` together with the claim: stores it through `storeClaim` (true when stored) at
    // the moment that keeps a kill from losing the reward (the economy's AwardWithRecord saves the
    // coins first, so a kill between the two pays it again at the next opening of the map); true
    // when both hold.
    using PayWithClaim = std::function<bool(int amount, const std::function<bool()>& storeClaim)>;

    // Pays the package's reward once, with its claim. Nothing is paid for a claimed reward or when
    // the claim cannot be stored, and a package without its reward entry is an error naming it.
    // Returns the amount paid, nothing when nothing was.
    static std::optional<int> Claim(Persistence::IDatabase& database, const ISpecialCampaignProgression& campaign,
                                    const std::string& packageId, bool isVip, const PayWithClaim& pay);
};

}  // namespace Quintara::Campaign

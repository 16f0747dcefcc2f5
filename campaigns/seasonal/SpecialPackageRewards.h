#pragma once
#include <functional>
#include <optional>
#include <string>

#include "campaigns/seasonal/PackageRewardConfig.h"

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

    // Pays the package's reward once: the claim is stored before `pay` runs, so a crash between
    // the two never pays twice. Nothing is paid for a claimed reward, and a package without its
    // reward entry is an error naming it. Returns the amount paid, nothing when nothing was.
    static std::optional<int> Claim(Persistence::IDatabase& database, const ISpecialCampaignProgression& campaign,
                                    const std::string& packageId, bool isVip, const std::function<void(int)>& pay);
};

}  // namespace Quintara::Campaign

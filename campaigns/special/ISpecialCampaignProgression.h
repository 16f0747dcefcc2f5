#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/special/PackageRewardConfig.h"
#include "campaigns/special/SpecialCampaignPackageOffer.h"
#include "economy/store/IIAPManager.h"

namespace Quintara::Campaign {

// The progression behind the carousel map of seasonal packages (Winter, Seaside). The campaign
// unlocks as a whole at RequiredStars classic stars, and no package in it is locked after that. A
// package can be sold through a dated store offer, and pays its coins once when finished. Main
// thread only.
class ISpecialCampaignProgression : public virtual IMapCampaignProgression {
public:
    // (succeeded, the offer, the store's failure reason)
    using BuyCallback =
        std::function<void(bool, std::shared_ptr<SpecialCampaignPackageOffer>, Economy::IAPFailureReason)>;

    // Classic stars needed before the campaign opens.
    virtual int RequiredStars() const = 0;
    // The classic campaign exists and has at least RequiredStars stars.
    virtual bool IsAvailable() const = 0;
    // One new offer per configured offer, in display order, whatever their state.
    virtual std::vector<std::shared_ptr<SpecialCampaignPackageOffer>> GetPackageOffers() const = 0;
    // Buys the offer's product for the player (VIP or not) through the store; without an offer or
    // product nothing happens and the callback does not run.
    virtual void Buy(std::shared_ptr<SpecialCampaignPackageOffer> offer, BuyCallback callback) = 0;
    // The package's reward record; nothing for a package without one.
    virtual std::optional<PackageRewardConfig> GetPackageRewardConfig(const std::string& packageId) const = 0;
    // The packages whose progress row says bought, in the map's order.
    virtual std::vector<std::shared_ptr<PackageResourcesProvider>> GetBoughtPackages() const = 0;
};

}  // namespace Quintara::Campaign

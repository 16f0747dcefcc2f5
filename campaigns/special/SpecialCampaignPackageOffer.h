#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "campaigns/special/PackageOfferConfig.h"
#include "framework/time/DateTime.h"

namespace Quintara::Content {
class PackageConfig;
}
namespace Quintara::Economy {
class KVProductProtected;
}

namespace Quintara::Campaign {

class ISpecialCampaignProgression;

// The run-time view of one store offer of the special campaign, built anew at each
// GetPackageOffers call. An offer whose start does not parse is no offer: it never starts.
// Main thread only.
class SpecialCampaignPackageOffer {
public:
    using Clock = std::chrono::system_clock;

    // Reads the campaign's availability now: an offer built while the campaign is closed stays
    // unavailable for its whole life.
    SpecialCampaignPackageOffer(std::shared_ptr<const ISpecialCampaignProgression> campaignProgression,
                                PackageOfferConfig offerConfig);

    // The store products for VIP players and for the others; null without a shop or product.
    std::shared_ptr<Economy::KVProductProtected> ProductAsVip() const;
    std::shared_ptr<Economy::KVProductProtected> ProductAsNonVip() const;
    // The campaign's configuration of the package; null when the campaign lacks the package.
    std::shared_ptr<const Content::PackageConfig> SpecialPackageConfig() const;
    // The end minus now; zero for an offer whose start does not parse.
    Clock::duration RemainingTime() const;
    bool HasStarted() const;
    // Strictly after the end.
    bool IsExpired() const;
    bool IsEnabled() const { return config_.IsEnabled; }
    // The package's progress row says it is bought.
    bool WasBought() const;
    // Midnight of the start day, local; the minimum date when the start does not parse.
    KVKit::DateTime StartDate() const;
    // Enabled, not forced off, not bought, started and not expired.
    bool IsAvailable() const;

    const PackageOfferConfig& Config() const { return config_; }
    // The start and end as instants; nothing when the start does not parse.
    std::optional<Clock::time_point> StartTime() const { return startTime_; }
    std::optional<Clock::time_point> EndTime() const { return endTime_; }

    // The clock the offers read "now" from; the device's by default (a test pins it).
    static void SetNowForTesting(std::function<Clock::time_point()> now);
    static Clock::time_point Now();

private:
    std::weak_ptr<const ISpecialCampaignProgression> campaign_;
    PackageOfferConfig config_;
    std::optional<Clock::time_point> startTime_;
    std::optional<Clock::time_point> endTime_;
    bool forceUnavailability_ = false;
};

}  // namespace Quintara::Campaign

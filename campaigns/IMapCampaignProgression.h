#pragma once
#include <memory>
#include <optional>
#include <string>

#include "campaigns/ICampaignProgression.h"
#include "campaigns/PackCostRemoteConfig.h"

namespace Quintara::Campaign {

// A campaign drawn as a path of packages on a map: its stars, its pack-cost record and the
// unlock questions of the path. Main thread only.
class IMapCampaignProgression : public virtual ICampaignProgression {
public:
    // Completed levels of the campaign.
    virtual int CurrentStars() const = 0;
    // The pack-cost record read at start, or nothing.
    virtual const std::optional<PackCostRemoteConfig>& PackageCostRemoteConfig() const = 0;
    // Extra packages and ids off the path are always unlocked.
    virtual bool IsPackageUnlocked(const std::string& packageId) const = 0;
    virtual bool IsNextPackageUnlocked(const std::string& packageId) const = 0;
    virtual bool IsPreviousPackageUnlocked(const std::string& packageId) const = 0;
    // False for a package the campaign has no model of.
    virtual bool IsPackageCompleted(const std::string& packageId) const = 0;
    virtual std::shared_ptr<PackageResourcesProvider> GetLastUnlockedPackageResourcesProvider() const = 0;
    // The model of the path package after this one; null after the last one and off the path.
    virtual std::shared_ptr<PackageResourcesProvider> GetNextPackageResourcesProvider(
        const std::string& packageId) const = 0;
    virtual std::shared_ptr<PackageResourcesProvider> GetNextPackageResourcesProvider(
        const std::shared_ptr<PackageResourcesProvider>& package) const = 0;
};

}  // namespace Quintara::Campaign

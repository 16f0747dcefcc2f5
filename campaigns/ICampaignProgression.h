#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/time/DateTime.h"
#include "persistence/dao/CampaignType.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Content {
class CampaignConfig;
class ICampaignResourcesProvider;
}  // namespace Quintara::Content

namespace Quintara::Campaign {

class PackageResourcesProvider;

// How the rest of the game talks to a campaign. Main thread only.
class ICampaignProgression {
public:
    virtual ~ICampaignProgression() = default;

    virtual std::shared_ptr<Content::CampaignConfig> CampaignConfig() const = 0;
    virtual CampaignType Type() const = 0;
    virtual std::shared_ptr<Content::ICampaignResourcesProvider> ResourcesProvider() const = 0;
    // Completed packages (crowns).
    virtual int CurrentCompletedPackages() const = 0;
    virtual int TotalPackages() const = 0;
    // Null when the campaign has no model of the package.
    virtual std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(
        const std::string& packageId) const = 0;
    // Records a first completion of the level (the level's row is already stored as completed).
    virtual void MarkLevelAsCompleted(const std::string& levelId, const std::string& packageId) = 0;
    // Opens the campaign's own scene with the given map arguments (may be null).
    virtual void GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) = 0;
    // Replaces the current scene with the campaign's level selection for the package.
    virtual void GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider> package) = 0;
    virtual void OpenCampaignPagedTutorial() = 0;
    // Recomputes the counters from the game database.
    virtual void RefreshCurrentProgression() = 0;
    // The package's soft-currency price; -1 for no price.
    virtual int GetPackageCost(const std::string& packageId) const = 0;
    virtual void TryBuyPackage(const std::string& packageId, std::function<void()> onSucceededCallback,
                               std::function<void()> onFailedCallback) = 0;
    // From when the package is released; the minimum date (KVKit::DateTime{}) means always.
    virtual KVKit::DateTime GetPackageReleaseDate(const std::string& packageId) const = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::Campaign

#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/PackReleaseDateRemoteConfig.h"
#include "framework/async/Task.h"

namespace Quintara::Campaign {

// A campaign drawn as a path of packages on a map (the classic and the expert campaign): it owns
// a model of each package, counts stars (completed levels) and crowns (completed packages),
// unlocks the path package by package, prices and dates packages from remote configuration and
// opens its scenes. The counters and the unlock index live in memory, rebuilt from the game
// database by RefreshCurrentProgression. Create it with std::make_shared, then run Init once.
// Main thread only.
class MapCampaignProgression : public virtual IMapCampaignProgression,
                               public std::enable_shared_from_this<MapCampaignProgression> {
public:
    explicit MapCampaignProgression(std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider);
    ~MapCampaignProgression() override = default;

    // Sends the user properties that follow every map campaign's counters (the crown number, the
    // total finished levels) after its stars; the game installs it, nothing is sent without it.
    static void SetUserPropertiesHook(std::function<void()> hook);

    // Creates the package models, counts the progression, reads the remote configuration and
    // caches the package configurations. Fails when the provider has no campaign configuration.
    KVKit::Task<void> Init();

    std::shared_ptr<Content::CampaignConfig> CampaignConfig() const override;
    CampaignType Type() const override { return type_; }
    std::shared_ptr<Content::ICampaignResourcesProvider> ResourcesProvider() const override {
        return resourcesProvider_;
    }
    int CurrentCompletedPackages() const override { return currentCompletedPackages_; }
    int TotalPackages() const override;
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(const std::string& packageId) const override;
    void MarkLevelAsCompleted(const std::string& levelId, const std::string& packageId) override;
    void GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) override;
    void GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider> package) override;
    void OpenCampaignPagedTutorial() override;
    void RefreshCurrentProgression() override;
    int GetPackageCost(const std::string& packageId) const override;
    void TryBuyPackage(const std::string& packageId, std::function<void()> onSucceededCallback,
                       std::function<void()> onFailedCallback) override;
    KVKit::DateTime GetPackageReleaseDate(const std::string& packageId) const override;
    void Dispose() override;

    int CurrentStars() const override { return currentStars_; }
    const std::optional<PackCostRemoteConfig>& PackageCostRemoteConfig() const override {
        return packageCostRemoteConfig_;
    }
    const std::optional<PackReleaseDateRemoteConfig>& PackageReleaseDateRemoteConfig() const {
        return packageReleaseDateRemoteConfig_;
    }
    bool IsPackageUnlocked(const std::string& packageId) const override;
    bool IsNextPackageUnlocked(const std::string& packageId) const override;
    bool IsPreviousPackageUnlocked(const std::string& packageId) const override;
    bool IsPackageCompleted(const std::string& packageId) const override;
    std::shared_ptr<PackageResourcesProvider> GetLastUnlockedPackageResourcesProvider() const override;
    std::shared_ptr<PackageResourcesProvider> GetNextPackageResourcesProvider(
        const std::string& packageId) const override;
    std::shared_ptr<PackageResourcesProvider> GetNextPackageResourcesProvider(
        const std::shared_ptr<PackageResourcesProvider>& package) const override;

    // The position on the path up to which packages are unlocked; it stops at the last one.
    int LastUnlockedPackageIndex() const { return lastUnlockedPackageIndex_; }

protected:
    // "pack_unlocked" for the package the path has just reached.
    virtual void LogPackageUnlockedAnalytics(const std::shared_ptr<PackageResourcesProvider>& packageProvider);
    // The position of the id on the main path, or -1.
    int PathPosition(const std::string& packageId) const;

    CampaignType type_ = CampaignType::Classic;
    std::string sceneAssetBundle_;
    std::string sceneName_;
    std::string pagedTutorialSceneAssetBundle_;
    std::string pagedTutorialSceneName_;

private:
    const std::vector<std::string>& Path() const;
    // Moves the unlock index over the complete path packages, dispatching PackageUnlocked for each.
    void UnlockNextPackages();
    void ReadRemoteConfig();
    void SetProgressionUserProperty() const;

    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider_;
    std::map<std::string, std::shared_ptr<PackageResourcesProvider>> packageResourcesProviders_;
    int currentStars_ = 0;
    int currentCompletedPackages_ = 0;
    std::optional<PackCostRemoteConfig> packageCostRemoteConfig_;
    std::optional<PackReleaseDateRemoteConfig> packageReleaseDateRemoteConfig_;
    int lastUnlockedPackageIndex_ = 0;
    int packageDefaultCost_ = -1;
    std::optional<std::map<std::string, int>> packageCostOverride_;
    KVKit::DateTime releaseDefaultDate_{};
    std::optional<std::map<std::string, std::string>> packageReleaseDateOverride_;
};

}  // namespace Quintara::Campaign

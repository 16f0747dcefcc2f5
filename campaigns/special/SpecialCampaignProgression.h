#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/special/ISpecialCampaignProgression.h"
#include "campaigns/special/SpecialCampaignOffersConfig.h"
#include "framework/async/Task.h"

namespace Quintara::Campaign {

// The special campaign: every package open from the start, no price, date or unlock order; it
// opens when the classic campaign has RequiredStars stars, and its map is the carousel
// "map-special". The offers and rewards come from "SpecialCampaignOffersRemoteConfig", read at
// construction. Create it with std::make_shared, then run Init once. Main thread only.
class SpecialCampaignProgression : public ISpecialCampaignProgression,
                                   public std::enable_shared_from_this<SpecialCampaignProgression> {
public:
    // The cover that blocks input while a store purchase runs (show with a time-out in seconds,
    // hide). The game installs the loading locker; without it purchases run uncovered.
    struct PurchaseCover {
        std::function<void(float timeOutSeconds)> Show;
        std::function<void()> Hide;
    };
    static constexpr float PurchaseTimeOut = 20.0f;

    explicit SpecialCampaignProgression(std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider);
    ~SpecialCampaignProgression() override = default;

    static void SetPurchaseCover(PurchaseCover cover);

    // Creates the package models (path, then extra packages), counts the completed packages and
    // caches the package configurations. Fails when the provider has no campaign configuration.
    KVKit::Task<void> Init();

    // ISpecialCampaignProgression
    int RequiredStars() const override;
    bool IsAvailable() const override;
    std::vector<std::shared_ptr<SpecialCampaignPackageOffer>> GetPackageOffers() const override;
    void Buy(std::shared_ptr<SpecialCampaignPackageOffer> offer, BuyCallback callback) override;
    std::optional<PackageRewardConfig> GetPackageRewardConfig(const std::string& packageId) const override;
    std::vector<std::shared_ptr<PackageResourcesProvider>> GetBoughtPackages() const override;

    // IMapCampaignProgression: no stars, costs or locks of its own.
    int CurrentStars() const override { return currentStars_; }
    const std::optional<PackCostRemoteConfig>& PackageCostRemoteConfig() const override {
        return packageCostRemoteConfig_;
    }
    bool IsPackageUnlocked(const std::string&) const override { return true; }
    bool IsNextPackageUnlocked(const std::string&) const override { return true; }
    bool IsPreviousPackageUnlocked(const std::string&) const override { return true; }
    // Always false: completion is read from the package's model.
    bool IsPackageCompleted(const std::string&) const override { return false; }
    std::shared_ptr<PackageResourcesProvider> GetLastUnlockedPackageResourcesProvider() const override {
        return nullptr;
    }
    std::shared_ptr<PackageResourcesProvider> GetNextPackageResourcesProvider(const std::string&) const override {
        return nullptr;
    }
    std::shared_ptr<PackageResourcesProvider> GetNextPackageResourcesProvider(
        const std::shared_ptr<PackageResourcesProvider>&) const override {
        return nullptr;
    }

    // ICampaignProgression
    std::shared_ptr<Content::CampaignConfig> CampaignConfig() const override;
    CampaignType Type() const override { return CampaignType::Special; }
    std::shared_ptr<Content::ICampaignResourcesProvider> ResourcesProvider() const override {
        return resourcesProvider_;
    }
    int CurrentCompletedPackages() const override { return currentCompletedPackages_; }
    int TotalPackages() const override { return totalPackages_; }
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(const std::string& packageId) const override;
    void MarkLevelAsCompleted(const std::string& levelId, const std::string& packageId) override;
    void GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) override;
    void GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider> package) override;
    void OpenCampaignPagedTutorial() override {}
    void RefreshCurrentProgression() override;
    int GetPackageCost(const std::string&) const override { return -1; }
    void TryBuyPackage(const std::string&, std::function<void()>, std::function<void()>) override {}
    KVKit::DateTime GetPackageReleaseDate(const std::string&) const override { return KVKit::DateTime{}; }
    void Dispose() override;

    // The record read at construction; nothing when it could not be read.
    const std::optional<SpecialCampaignOffersConfig>& OffersConfig() const { return offersConfig_; }

private:
    KVKit::Task<void> CreatePackageResourcesProvidersFromList(std::vector<std::string> ids);

    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider_;
    int currentCompletedPackages_ = 0;
    int totalPackages_ = 0;
    int currentStars_ = 0;
    std::optional<Campaign::PackCostRemoteConfig> packageCostRemoteConfig_;
    std::optional<SpecialCampaignOffersConfig> offersConfig_;
    std::map<std::string, std::shared_ptr<PackageResourcesProvider>> packageResourcesProviders_;
};

}  // namespace Quintara::Campaign

/*
 * Gives tests campaign objects whose answers are constants or public fields, so a test assigns a
 * field or overrides one method to steer the code it exercises. The classic type builds on the
 * plain one and adds the questions about stars, costs and neighbouring packages. Package ids are
 * ignored throughout, so the same answer comes back for each id, and actions such as marking,
 * buying or changing scene leave the fields as they were.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "campaigns/ICampaignProgression.h"
#include "campaigns/IClassicCampaignProgression.h"

namespace Quintara::Campaign::Testing {

// A campaign that answers every question with nothing; tests override what they watch.
class CampaignProgressionStub : public virtual ICampaignProgression {
public:
    // Null until a test assigns `config`; the caller shares the object with the stub instead of
    // getting a copy.
    std::shared_ptr<Content::CampaignConfig> CampaignConfig() const override { return config; }
    CampaignType Type() const override { return type; }
    std::shared_ptr<Content::ICampaignResourcesProvider> ResourcesProvider() const override { return nullptr; }
    int CurrentCompletedPackages() const override { return 0; }
    int TotalPackages() const override { return 0; }
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(const std::string&) const override {
        return nullptr;
    }
    void MarkLevelAsCompleted(const std::string&, const std::string&) override {}
    void GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments>) override {}
    void GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider>) override {}
    void OpenCampaignPagedTutorial() override {}
    void RefreshCurrentProgression() override {}
    int GetPackageCost(const std::string&) const override { return -1; }
    // Neither callback is invoked, so code that waits for a purchase to succeed or fail hears
    // nothing unless a test overrides this.
    void TryBuyPackage(const std::string&, std::function<void()>, std::function<void()>) override {}
    KVKit::DateTime GetPackageReleaseDate(const std::string&) const override { return {}; }
    void Dispose() override {}

    CampaignType type = CampaignType::Classic;
    std::shared_ptr<Content::CampaignConfig> config;
};

// A classic campaign of `stars` stars whose packages are all unlocked and none completed, with no
// package providers; `nextUnlocked` and `previousUnlocked` say what its neighbours answer.
class ClassicCampaignStub : public CampaignProgressionStub, public IClassicCampaignProgression {
public:
    int CurrentStars() const override { return stars; }
    // Returns a reference to the field, so it shows later changes to `cost` and must not outlive
    // the stub. The optional starts empty.
    const std::optional<PackCostRemoteConfig>& PackageCostRemoteConfig() const override { return cost; }
    bool IsPackageUnlocked(const std::string&) const override { return true; }
    // With the defaults this says yes while GetNextPackageResourcesProvider still returns null, so
    // a caller has to check the provider as well as this answer.
    bool IsNextPackageUnlocked(const std::string&) const override { return nextUnlocked; }
    bool IsPreviousPackageUnlocked(const std::string&) const override { return previousUnlocked; }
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

    int stars = 0;
    std::optional<PackCostRemoteConfig> cost;
    bool nextUnlocked = true;
    bool previousUnlocked = true;
};

}  // namespace Quintara::Campaign::Testing

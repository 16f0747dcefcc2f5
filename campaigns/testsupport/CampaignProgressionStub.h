#pragma once
#include <functional>
#include <memory>
#include <string>

#include "campaigns/ICampaignProgression.h"

namespace Quintara::Campaign::Testing {

// A campaign that answers every question with nothing; tests override what they watch.
class CampaignProgressionStub : public virtual ICampaignProgression {
public:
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
    void TryBuyPackage(const std::string&, std::function<void()>, std::function<void()>) override {}
    KVKit::DateTime GetPackageReleaseDate(const std::string&) const override { return {}; }
    void Dispose() override {}

    CampaignType type = CampaignType::Classic;
    std::shared_ptr<Content::CampaignConfig> config;
};

}  // namespace Quintara::Campaign::Testing

#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/surprise/EventLevelPool.h"
#include "campaigns/surprise/SurpriseLevelData.h"
#include "campaigns/surprise/SurpriseLevelPersistence.h"
#include "campaigns/surprise/SurpriseLevelRemoteConfig.h"
#include "framework/async/Task.h"

namespace Quintara::Campaign {

// The surprise level event: draws one level of the source campaigns (the given others, then the
// classic campaign) and opens it with itself as the level's campaign; each win adds BrainPoints
// to the season score. The record is read at construction. Create it with std::make_shared.
class SurpriseCampaignProgression : public ISurpriseCampaignProgression,
                                    public std::enable_shared_from_this<SurpriseCampaignProgression> {
public:
    SurpriseCampaignProgression(std::shared_ptr<IClassicCampaignProgression> classic,
                                std::vector<std::shared_ptr<ICampaignProgression>> others);
    ~SurpriseCampaignProgression() override = default;

    // ISurpriseCampaignProgression
    bool IsEnabled() const override;
    int SCPrice() const override;
    std::shared_ptr<ICampaignProgression> SelectedCampaignProgression() const override;
    SurpriseLevelPersistence& Persistence() override { return persistence_; }
    const SurpriseLevelPersistence& Persistence() const override { return persistence_; }
    const std::optional<SurpriseLevelRemoteConfig>& RemoteConfig() const override { return remoteConfig_; }
    void LoadRandomLevel() override;
    bool CheckEndOfSeason(int& currentScore, int& bestScore) override;
    void LevelFinished(std::shared_ptr<PackageResourcesProvider> package,
                       std::shared_ptr<const Nonogram::BaseLevelConfig> level) override;
    bool HasInteractedWithFeatureToday() override;
    void MarkInteractedWithFeatureToday() override;

    // ICampaignProgression
    std::shared_ptr<Content::CampaignConfig> CampaignConfig() const override;
    CampaignType Type() const override { return CampaignType::Surprise; }
    std::shared_ptr<Content::ICampaignResourcesProvider> ResourcesProvider() const override;
    int CurrentCompletedPackages() const override { return 0; }
    int TotalPackages() const override { return 0; }
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(const std::string&) const override {
        return nullptr;
    }
    void MarkLevelAsCompleted(const std::string&, const std::string&) override {}
    void GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) override;
    void GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider> package) override;
    void OpenCampaignPagedTutorial() override {}
    void RefreshCurrentProgression() override {}
    int GetPackageCost(const std::string&) const override { return -1; }
    void TryBuyPackage(const std::string&, std::function<void()>, std::function<void()>) override {}
    KVKit::DateTime GetPackageReleaseDate(const std::string&) const override { return KVKit::DateTime{}; }
    void Dispose() override;

    // The pick-and-open run that LoadRandomLevel starts: rebuilds the candidates, draws one, loads
    // its package and opens the level. Ends without effect when there is no candidate.
    KVKit::Task<void> PickAndOpenRandomLevel();
    // Rebuilds the candidate list (every pick does).
    void GenerateSurpriseLevelList();
    const std::vector<std::shared_ptr<SurpriseLevelData>>& AllAvailableLevels() const {
        return allAvailableLevels_.Levels();
    }
    // The last pick; null before the first.
    const std::shared_ptr<SurpriseLevelData>& CurrentLevelInfo() const { return currentLevelInfo_; }

private:
    std::optional<SurpriseLevelRemoteConfig> remoteConfig_;
    std::shared_ptr<IClassicCampaignProgression> classicCampaignProgression_;
    std::vector<std::shared_ptr<ICampaignProgression>> campaignProgressions_;
    SurpriseLevelPersistence persistence_;
    std::shared_ptr<SurpriseLevelData> currentLevelInfo_;
    EventLevelPool allAvailableLevels_;
    std::set<std::string> packBlackList_;
    std::set<std::string> levelBlackList_;
};

}  // namespace Quintara::Campaign

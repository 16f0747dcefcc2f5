#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/erase/ErasedLevelData.h"
#include "campaigns/erase/ErasedLevelPersistence.h"
#include "campaigns/erase/ErasedLevelRemoteConfig.h"
#include "campaigns/surprise/EventLevelPool.h"
#include "framework/async/Task.h"

namespace Quintara::Campaign {

// The erase-mode event: draws one level of the source campaigns (the given others, then the
// classic campaign) and opens it in the erase mode with itself as the level's campaign; each win
// adds the level's points to the score, up to the target. The record is read at construction.
// Create it with std::make_shared.
class ErasedCampaignProgression : public IErasedLevelCampaignProgression,
                                  public std::enable_shared_from_this<ErasedCampaignProgression> {
public:
    // The player-preferences flag that no event level was opened yet.
    static inline const std::string IS_FIRST_TIME_ON_ERASE_MODE = "isFirstTimeOnEraseMode";
    // The package the very first event level comes from.
    static inline const std::string isFirstTimePackageID = "Easy";

    ErasedCampaignProgression(std::shared_ptr<IClassicCampaignProgression> classicCampaignProgression,
                              std::vector<std::shared_ptr<ICampaignProgression>> otherCampaignProgressions);
    ~ErasedCampaignProgression() override = default;

    // IErasedLevelCampaignProgression
    bool IsEnabled() const override;
    std::shared_ptr<ICampaignProgression> SelectedCampaignProgression() const override;
    ErasedLevelPersistence& Persistence() override { return persistence_; }
    const ErasedLevelPersistence& Persistence() const override { return persistence_; }
    const std::optional<ErasedLevelRemoteConfig>& RemoteConfig() const override { return erasedLevelRemoteConfig_; }
    void LoadRandomLevel() override;
    void UpdateScore(int valueToAdd) override;

    // ICampaignProgression
    std::shared_ptr<Content::CampaignConfig> CampaignConfig() const override;
    CampaignType Type() const override { return CampaignType::Erased; }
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

    // Closes an ended season and starts the first one; the out values are the scores before.
    bool CheckEndOfSeason(int& currentScore, int& bestScore);
    // Adds CurrentPoints of the record while a season runs.
    void LevelFinished(std::shared_ptr<PackageResourcesProvider> package,
                       std::shared_ptr<const Nonogram::BaseLevelConfig> level);

    // The run LoadRandomLevel starts: rebuilds the pool, draws a level (the first "Easy" one on the
    // very first draw, when the pool has one), loads its package and opens the level in the erase
    // mode. Ends without effect when the pool is empty.
    KVKit::Task<void> DrawAndOpenRandomLevel();
    // Rebuilds the pool (every draw does).
    void GenerateLevelList();
    const std::vector<std::shared_ptr<ErasedLevelData>>& AllAvailableLevels() const {
        return allAvailableLevels_.Levels();
    }
    // The last draw; null before the first.
    const std::shared_ptr<ErasedLevelData>& CurrentLevelInfo() const { return currentLevelInfo_; }

private:
    bool isFirstTime() const;
    // The very first draw's level: the first of the first-time package in pool order; without
    // one in the pool, a level drawn like any later one.
    std::shared_ptr<ErasedLevelData> DrawFirstTimeLevel() const;

    std::optional<ErasedLevelRemoteConfig> erasedLevelRemoteConfig_;
    std::shared_ptr<IClassicCampaignProgression> classicCampaignProgression_;
    std::vector<std::shared_ptr<ICampaignProgression>> campaignProgressions_;
    ErasedLevelPersistence persistence_;
    std::shared_ptr<ErasedLevelData> currentLevelInfo_;
    EventLevelPool allAvailableLevels_;
    std::set<std::string> packBlackList_;
    std::set<std::string> levelBlackList_;
};

}  // namespace Quintara::Campaign

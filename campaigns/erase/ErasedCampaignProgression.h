#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/WeeklyEventProgression.h"
#include "campaigns/erase/ErasedLevelData.h"
#include "campaigns/erase/ErasedLevelPersistence.h"
#include "campaigns/erase/ErasedLevelRemoteConfig.h"
#include "framework/async/Task.h"

namespace Quintara::Campaign {

// The erase-mode event: draws one level of the source campaigns (the given others, then the
// classic campaign) and opens it in the erase mode with itself as the level's campaign; each win
// adds the level's points to the score, up to the target. The record is read at construction.
// Create it with std::make_shared.
class ErasedCampaignProgression
    : public WeeklyEventProgression<IErasedLevelCampaignProgression, ErasedLevelRemoteConfig, ErasedLevelPersistence>,
      public std::enable_shared_from_this<ErasedCampaignProgression> {
public:
    // The player-preferences flag that no event level was opened yet.
    static inline const std::string IS_FIRST_TIME_ON_ERASE_MODE = "isFirstTimeOnEraseMode";
    // The package the very first event level comes from.
    static inline const std::string isFirstTimePackageID = "Easy";

    ErasedCampaignProgression(std::shared_ptr<IClassicCampaignProgression> classicCampaignProgression,
                              std::vector<std::shared_ptr<ICampaignProgression>> otherCampaignProgressions);
    ~ErasedCampaignProgression() override = default;

    // IErasedLevelCampaignProgression (the rest is the weekly events' own)
    bool IsEnabled() const override;
    void LoadRandomLevel() override;
    void UpdateScore(int valueToAdd) override;

    // ICampaignProgression
    CampaignType Type() const override { return CampaignType::Erased; }

    // Adds CurrentPoints of the record while a season runs.
    void LevelFinished(std::shared_ptr<PackageResourcesProvider> package,
                       std::shared_ptr<const Nonogram::BaseLevelConfig> level);

    // The run LoadRandomLevel starts: rebuilds the pool, draws a level (the first "Easy" one on the
    // very first draw, when the pool has one), loads its package and opens the level in the erase
    // mode. Ends without effect when the pool is empty.
    KVKit::Task<void> DrawAndOpenRandomLevel();
    // Rebuilds the pool (every draw does).
    void GenerateLevelList() { GenerateLevelPool(); }

private:
    bool isFirstTime() const;
    // The very first draw's level: the first of the first-time package in pool order; without
    // one in the pool, a level drawn like any later one.
    std::shared_ptr<ErasedLevelData> DrawFirstTimeLevel() const;
};

}  // namespace Quintara::Campaign

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/WeeklyEventProgression.h"
#include "campaigns/surprise/SurpriseLevelData.h"
#include "campaigns/surprise/SurpriseLevelPersistence.h"
#include "campaigns/surprise/SurpriseLevelRemoteConfig.h"
#include "framework/async/Task.h"

namespace Quintara::Campaign {

// The surprise level event: draws one level of the source campaigns (the given others, then the
// classic campaign) and opens it with itself as the level's campaign; each win adds BrainPoints
// to the season score. The record is read at construction. Create it with std::make_shared.
class SurpriseCampaignProgression
    : public WeeklyEventProgression<ISurpriseCampaignProgression, SurpriseLevelRemoteConfig, SurpriseLevelPersistence>,
      public std::enable_shared_from_this<SurpriseCampaignProgression> {
public:
    SurpriseCampaignProgression(std::shared_ptr<IClassicCampaignProgression> classic,
                                std::vector<std::shared_ptr<ICampaignProgression>> others);
    ~SurpriseCampaignProgression() override = default;

    // ISurpriseCampaignProgression (the rest, CheckEndOfSeason among it, is the weekly events' own)
    bool IsEnabled() const override;
    int SCPrice() const override;
    void LoadRandomLevel() override;
    void LevelFinished(std::shared_ptr<PackageResourcesProvider> package,
                       std::shared_ptr<const Nonogram::BaseLevelConfig> level) override;
    bool HasInteractedWithFeatureToday() override;
    void MarkInteractedWithFeatureToday() override;

    // ICampaignProgression
    CampaignType Type() const override { return CampaignType::Surprise; }

    // The pick-and-open run that LoadRandomLevel starts: rebuilds the candidates, draws one, loads
    // its package and opens the level. Ends without effect when there is no candidate.
    KVKit::Task<void> PickAndOpenRandomLevel();
    // Rebuilds the candidate list (every pick does).
    void GenerateSurpriseLevelList() { GenerateLevelPool(); }
};

}  // namespace Quintara::Campaign

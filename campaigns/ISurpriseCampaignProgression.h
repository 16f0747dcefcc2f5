#pragma once
#include <memory>
#include <optional>

#include "campaigns/ICampaignProgression.h"

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Campaign {

class PackageResourcesProvider;
class SurpriseLevelPersistence;
struct SurpriseLevelRemoteConfig;

// The weekly surprise level: a campaign without packages of its own that opens a random level of
// the other campaigns and keeps a season score of the levels won through it. Main thread only.
class ISurpriseCampaignProgression : public virtual ICampaignProgression {
public:
    ~ISurpriseCampaignProgression() override = default;

    // The record and the classic campaign exist, the event is switched on and the classic
    // campaign has its stars.
    virtual bool IsEnabled() const = 0;
    virtual int SCPrice() const = 0;
    // The campaign of the last picked level; null before the first pick.
    virtual std::shared_ptr<ICampaignProgression> SelectedCampaignProgression() const = 0;
    virtual SurpriseLevelPersistence& Persistence() = 0;
    virtual const SurpriseLevelPersistence& Persistence() const = 0;
    // The record read at construction; nothing when none came back.
    virtual const std::optional<SurpriseLevelRemoteConfig>& RemoteConfig() const = 0;
    // Starts picking a random level and opening it; returns at once.
    virtual void LoadRandomLevel() = 0;
    // Closes an ended season (and starts the first one): true when a season had ended and was just
    // closed; the out values are the scores as they were before anything changed.
    virtual bool CheckEndOfSeason(int& currentScore, int& bestScore) = 0;
    // Every win of a level played through this campaign, also of a level won before.
    virtual void LevelFinished(std::shared_ptr<PackageResourcesProvider> package,
                               std::shared_ptr<const Nonogram::BaseLevelConfig> level) = 0;
    // Whether today's day row exists.
    virtual bool HasInteractedWithFeatureToday() = 0;
    // Writes today's day row (insert or replace).
    virtual void MarkInteractedWithFeatureToday() = 0;
};

}  // namespace Quintara::Campaign

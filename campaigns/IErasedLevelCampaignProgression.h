#pragma once
#include <memory>
#include <optional>

#include "campaigns/ICampaignProgression.h"

namespace Quintara::Campaign {

class ErasedLevelPersistence;
struct ErasedLevelRemoteConfig;

// The weekly erase-mode event: a campaign without packages of its own that opens a random level
// of the other campaigns on a pre-painted board and keeps a score of the levels won, up to a
// target whose reward the player claims. Main thread only.
class IErasedLevelCampaignProgression : public virtual ICampaignProgression {
public:
    ~IErasedLevelCampaignProgression() override = default;

    // The record says the event is on and the classic campaign has its stars.
    virtual bool IsEnabled() const = 0;
    // The campaign of the last drawn level; null before the first draw.
    virtual std::shared_ptr<ICampaignProgression> SelectedCampaignProgression() const = 0;
    virtual ErasedLevelPersistence& Persistence() = 0;
    virtual const ErasedLevelPersistence& Persistence() const = 0;
    // The record read at construction; nothing when none came back.
    virtual const std::optional<ErasedLevelRemoteConfig>& RemoteConfig() const = 0;
    // Starts drawing a level and opening it in the erase mode; returns at once.
    virtual void LoadRandomLevel() = 0;
    // Adds a finished level's points to the score, never above the target.
    virtual void UpdateScore(int valueToAdd) = 0;
};

}  // namespace Quintara::Campaign

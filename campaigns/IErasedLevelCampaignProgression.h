#pragma once
namespace Quintara::Campaign {

// The erase-mode campaign keeps a score.
class IErasedLevelCampaignProgression {
public:
    virtual ~IErasedLevelCampaignProgression() = default;
    virtual void UpdateScore(int score) = 0;
};

}  // namespace Quintara::Campaign

#pragma once
namespace Quintara::Campaign {

// The classic map campaign's star count.
class IClassicCampaignProgression {
public:
    virtual ~IClassicCampaignProgression() = default;
    virtual int CurrentStars() const = 0;
};

}  // namespace Quintara::Campaign

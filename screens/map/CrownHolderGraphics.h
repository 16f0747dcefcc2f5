#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "persistence/dao/CampaignType.h"

namespace Engine {
class Text;
}

namespace Quintara::Campaign {
class IMapCampaignProgression;
}

namespace Quintara::Map {

// The crown counter: completed packages over all packages, refreshed on every level completion.
class CrownHolderGraphics : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> currentCrownsText, totalCrownsText;
    void SetupTexts();
    // Shows one crown fewer than won until the next SetupTexts: the crown of a package just
    // completed is still on its way to the counter.
    void HoldBackOneCrown();

protected:
    void Awake() override;

private:
    Engine::Subscription listener_;
};

// The star counter of one campaign (classic or expert): its completed levels.
class StarHolderGraphics : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> currentStarsText;
    Campaign::CampaignType type = Campaign::CampaignType::Classic;
    std::shared_ptr<Campaign::IMapCampaignProgression> campaignProgression;
    void SetupTexts();

protected:
    void Awake() override;

private:
    Engine::Subscription listener_;
};

}  // namespace Quintara::Map

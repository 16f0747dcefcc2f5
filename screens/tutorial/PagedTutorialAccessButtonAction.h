#pragma once
#include "engine/core/Behaviour.h"
#include "persistence/dao/CampaignType.h"

namespace Quintara::Tutorial::PagedTutorial {

// A how-to-play button's action: opens the paged tutorial of the classic campaign, or of the
// expert campaign for any other campaign type. Nothing opens while that campaign is not running.
class PagedTutorialAccessButtonAction : public Engine::Behaviour {
public:
    Campaign::CampaignType CampaignType = Campaign::CampaignType::Classic;

    // Bound to the button's click by the scene.
    void OpenPagedTutorial();
};

}  // namespace Quintara::Tutorial::PagedTutorial

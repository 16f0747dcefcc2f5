/*
 * Reports the click on the how-to-play button, then asks the progression service of the matching
 * campaign to open its paged tutorial.
 */
#include "screens/tutorial/PagedTutorialAccessButtonAction.h"

#include <memory>

#include "analytics/QuintaraAmplitudeAnalytics.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "startup/services/GameServices.h"

namespace Quintara::Tutorial::PagedTutorial {

void PagedTutorialAccessButtonAction::OpenPagedTutorial() {
    using ServiceLocator::GameServices;
    // Sent before the service lookup, so the click is counted even when the campaign isn't running
    // and nothing opens.
    Analytics::QuintaraAmplitudeAnalytics::HowToPlayButtonClicked::Send();
    if (CampaignType == Campaign::CampaignType::Classic) {
        if (auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>())
            classic->OpenCampaignPagedTutorial();
    } else if (auto expert = GameServices::GetService<Campaign::IExpertCampaignProgression>()) {
        expert->OpenCampaignPagedTutorial();
    }
}

}  // namespace Quintara::Tutorial::PagedTutorial

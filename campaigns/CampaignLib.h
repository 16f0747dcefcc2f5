#pragma once

namespace Quintara::Campaign {

// Crowns (completed packages) over the classic, expert and daily campaigns registered in the
// service locator; a campaign that is not registered counts 0.
class CampaignLib {
public:
    CampaignLib() = delete;

    static int GetCurrentCrowns();
    static int GetTotalCrowns();
};

}  // namespace Quintara::Campaign

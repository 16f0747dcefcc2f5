/*
 * Adds up a per-campaign number over the three campaign services. Both public methods hand Sum a
 * small function that reads one count from the common campaign interface, so they share the same
 * lookup and differ only in the number read.
 */
#include "campaigns/CampaignLib.h"

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

using ServiceLocator::GameServices;

namespace {

// Looked up on every call: the services may be registered, replaced or disposed at any time.
template <class F>
int Sum(F count) {
    // With classic at 3, expert not registered and daily at 2, the sum is 5.
    int sum = 0;
    if (auto classic = GameServices::GetService<IClassicCampaignProgression>()) sum += count(*classic);
    if (auto expert = GameServices::GetService<IExpertCampaignProgression>()) sum += count(*expert);
    if (auto daily = GameServices::GetService<IDailyCampaignProgression>()) sum += count(*daily);
    return sum;
}

}  // namespace

int CampaignLib::GetCurrentCrowns() {
    return Sum([](const ICampaignProgression& campaign) { return campaign.CurrentCompletedPackages(); });
}

int CampaignLib::GetTotalCrowns() {
    return Sum([](const ICampaignProgression& campaign) { return campaign.TotalPackages(); });
}

}  // namespace Quintara::Campaign

#pragma once
#include <memory>

#include "campaigns/daily/DailyCampaignProgression.h"
#include "framework/async/Task.h"

namespace Quintara::Content {
class ICampaignResourcesProvider;
}

namespace Quintara::Campaign {

// The start-up step of the daily campaign and the switch that asks for it. The game's start-up
// leaves the daily campaign out unless the switch is on: the test hook Enable, or the setting
// "QUINTARA_DAILY_CAMPAIGN" = "1" (environment or settings file), for developer builds.
class DailyCampaignService {
public:
    DailyCampaignService() = delete;

    static constexpr const char* SettingName = "QUINTARA_DAILY_CAMPAIGN";

    // Creates the daily campaign over the provider of the "dailies" content (with the clock the
    // switch holds), awaits Init and registers it under IDailyCampaignProgression. Null, logged and
    // nothing registered, without a provider or when the campaign cannot be made; the caller
    // disposes what comes back.
    static KVKit::Task<std::shared_ptr<DailyCampaignProgression>> InitializeDailyCampaignProgressionService(
        std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider);

    // Turns the daily campaign on for the next start-up, on the clock (null: local time). The
    // campaigns' test resets turn it off again: a boot test calls it after its reset of the
    // process state, before it loads the boot scene.
    static void Enable(DailyCampaignProgression::Clock clock = nullptr);
    // Back to the setting alone.
    static void Reset();
    // Whether start-up builds the daily campaign: the hook, or the setting.
    static bool IsEnabled();
    // The clock Enable was given; null for local time.
    static const DailyCampaignProgression::Clock& EnabledClock();
};

}  // namespace Quintara::Campaign

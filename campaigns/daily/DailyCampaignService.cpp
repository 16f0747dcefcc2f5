/*
 * Builds the daily campaign, initialises it and publishes it to the service locator, and keeps the
 * process-wide switch for it. Enable puts a flag and a clock into one function-local static; the
 * initializer takes only the clock from there and does not look at the flag, so asking IsEnabled
 * first is left to the caller.
 */
#include "campaigns/daily/DailyCampaignService.h"

#include <exception>

#include "content/campaigns/ICampaignResourcesProvider.h"
#include "engine/core/Debug.h"
#include "framework/app/KVSettings.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

namespace {

struct Switch {
    bool enabled = false;
    DailyCampaignProgression::Clock clock;
};

Switch& TheSwitch() {
    static Switch state;
    return state;
}

}  // namespace

KVKit::Task<std::shared_ptr<DailyCampaignProgression>> DailyCampaignService::InitializeDailyCampaignProgressionService(
    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider) {
    if (!resourcesProvider) {
        Engine::Debug::LogError("[DailyCampaignService] No resources provider of the daily content");
        co_return nullptr;
    }
    std::shared_ptr<DailyCampaignProgression> daily;
    try {
        daily = std::make_shared<DailyCampaignProgression>(std::move(resourcesProvider), EnabledClock());
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[DailyCampaignService] The daily campaign cannot be made: ") + e.what());
        co_return nullptr;
    }
    // Registration waits for Init, so code that finds the service never meets it half initialised.
    // An exception from Init passes through the task, past the try above, and nothing is
    // registered.
    co_await daily->Init();
    ServiceLocator::GameServices::RegisterService<IDailyCampaignProgression>(daily);
    co_return daily;
}

void DailyCampaignService::Enable(DailyCampaignProgression::Clock clock) {
    TheSwitch().enabled = true;
    TheSwitch().clock = std::move(clock);
}

void DailyCampaignService::Reset() { TheSwitch() = Switch{}; }

bool DailyCampaignService::IsEnabled() {
    if (TheSwitch().enabled) return true;
    const auto setting = KVKit::KVSettings::Get(SettingName);
    // Only the exact text "1" counts; "true" leaves the campaign off.
    return setting && *setting == "1";
}

const DailyCampaignProgression::Clock& DailyCampaignService::EnabledClock() { return TheSwitch().clock; }

}  // namespace Quintara::Campaign

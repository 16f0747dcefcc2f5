// The campaigns' process-wide state, put back after every test (engine/testsupport/TestResets.h).
#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/MapCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/DailyCampaignProgression.h"
#include "campaigns/daily/DailyCampaignService.h"
#include "campaigns/erase/ErasedLevelPersistence.h"
#include "campaigns/special/SpecialCampaignPackageOffer.h"
#include "campaigns/special/SpecialCampaignProgression.h"
#include "campaigns/surprise/EventLevelPool.h"
#include "campaigns/surprise/SeasonClock.h"
#include "engine/testsupport/TestResets.h"

// Named on the link line of every program that links campaigns_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_campaigns_test_resets = Engine::Testing::TestResets::Add(5, "campaigns", [] {
    Quintara::Campaign::BackgroundPackageDownloader::ResetForTesting();
    Quintara::Campaign::PackageResourcesProvider::SetTextHooks(nullptr, nullptr);
    Quintara::Campaign::DailyCampaignService::Reset();
    Quintara::Campaign::DailyCampaignProgression::SetUserPropertiesHook(nullptr);
    Quintara::Campaign::MapCampaignProgression::SetUserPropertiesHook(nullptr);
    Quintara::Campaign::SpecialCampaignPackageOffer::SetNowForTesting(nullptr);
    Quintara::Campaign::SpecialCampaignProgression::SetPurchaseCover({});
    Quintara::Campaign::SeasonClock::SetNowSource(nullptr);
    Quintara::Campaign::EventLevelPool::SetRandomRange(nullptr);
    Quintara::Campaign::ErasedLevelPersistence::ResetEventDay = Quintara::Campaign::DayOfWeek::Tuesday;
});

#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "campaigns/daily/DailyCampaignProgression.h"
#include "campaigns/daily/DailyCampaignService.h"
#include "content/bundles/BundleResources.h"
#include "content/bundles/BundleResourcesProvider.h"
#include "content/campaigns/CampaignResourcesProvider.h"
#include "content/dlc/DlcProvider.h"
#include "content/dlc/ShippedContent.h"
#include "framework/async/Task.h"
#include "framework/time/DateTime.h"

namespace Quintara::Campaign::Testing {

// A local clock a test sets: the daily campaign's "now".
class ManualDailyClock {
public:
    ManualDailyClock() : now_(std::make_shared<KVKit::DateTime>()) {}
    // The day at the given local time.
    explicit ManualDailyClock(int year, int month, int day, int hour = 12) : ManualDailyClock() {
        Set(year, month, day, hour);
    }
    void Set(int year, int month, int day, int hour = 12) {
        *now_ = KVKit::DateTime{};
        now_->Year = year;
        now_->Month = month;
        now_->Day = day;
        now_->Hour = hour;
        now_->Kind = KVKit::DateTimeKind::Local;
    }
    const KVKit::DateTime& Now() const { return *now_; }
    // Reads the clock's current value on each call; copies share the time.
    DailyCampaignProgression::Clock Clock() const {
        return [now = now_] { return *now; };
    }

private:
    std::shared_ptr<KVKit::DateTime> now_;
};

// A date (00:00, unspecified kind).
inline KVKit::DateTime Date(int year, int month, int day) {
    KVKit::DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    return date;
}

// The generated daily content as the build ships it: one package a month from January 2017
// ("Dailies2017_01" ...), one level a day ("levelId_<yyyymmdd>"), in the bundles of the build tree.
struct GeneratedDailies {
    static constexpr const char* CampaignBundle = "dailies";

    static std::filesystem::path BundleFolder() {
        return std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles";
    }
    // Makes the build tree's bundles the game's bundles (BundleResources and its remote provider
    // over the shipped content lists) and returns the remote provider. For tests that do not boot
    // the game; a booted game already has both.
    static std::shared_ptr<Content::DlcProvider> UseBuiltBundles() {
        Content::BundleResources::SetProvider(std::make_shared<Content::BundleResourcesProvider>(BundleFolder()));
        auto shipped = Content::ShippedContent::Read();
        auto provider = std::make_shared<Content::DlcProvider>(shipped.dlcConfig, shipped.localAssetBundles);
        Content::BundleResources::SetRemoteProvider(provider);
        return provider;
    }
    // The resources provider of the "dailies" campaign bundle over the remote provider, its
    // downloads started; await GetAwaiter() (or poll IsReady) before Init.
    static std::shared_ptr<Content::CampaignResourcesProvider> ResourcesProvider(
        std::shared_ptr<Content::IRemoteBundleProvider> remoteProvider) {
        auto provider = std::make_shared<Content::CampaignResourcesProvider>(CampaignBundle, std::move(remoteProvider));
        provider->DownloadDependencies();
        return provider;
    }
};

// Registers a daily campaign over the given resources provider (see GeneratedDailies) on the
// clock: awaits the provider, runs the start-up step (Init, registered under
// IDailyCampaignProgression) and hands the campaign back; the switch stays on with that clock
// until the test resets. Dispose the campaign at the end of the test.
inline KVKit::Task<std::shared_ptr<DailyCampaignProgression>> RegisterDailyCampaign(
    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider, DailyCampaignProgression::Clock clock) {
    if (resourcesProvider) {
        auto ready = resourcesProvider->GetAwaiter();
        co_await ready;
    }
    DailyCampaignService::Enable(std::move(clock));
    co_return co_await DailyCampaignService::InitializeDailyCampaignProgressionService(std::move(resourcesProvider));
}

}  // namespace Quintara::Campaign::Testing

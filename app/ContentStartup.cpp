/*
 * Brings up the game's content in stages, from reading the shipped bundles to opening the first
 * level of the tutorial package. InitializeResourceProviders has to run first, since it fills the
 * provider map, the bundle list and the DLC configuration that the later stages read. The campaign
 * stages then publish their progressions in GameServices, where the following stages look them up.
 * The classic campaign is required, while a special or daily campaign that fails with a standard
 * exception is logged and left out. The name of a bundle found unreadable is kept in
 * damagedBundle_, so that DamagedBundle can still report it after a stage has failed.
 */
#include "app/ContentStartup.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/ClassicCampaignProgression.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/DailyCampaignService.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "campaigns/erase/ErasedCampaignProgression.h"
#include "campaigns/special/ISpecialCampaignProgression.h"
#include "campaigns/special/SpecialCampaignProgression.h"
#include "campaigns/surprise/SurpriseCampaignProgression.h"
#include "content/bundles/BundleResources.h"
#include "content/campaigns/CampaignResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "content/dlc/DlcConfig.h"
#include "content/dlc/DlcProvider.h"
#include "content/dlc/LocalAssetBundles.h"
#include "content/dlc/ShippedContent.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "framework/async/ConditionalAwaiter.h"
#include "framework/errors/InvalidOperationException.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/views/LoadingLocker.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/TutorialConstants.h"
#include "startup/services/DisposableService.h"
#include "startup/services/GameServices.h"
#include "startup/services/ServicesController.h"

namespace Quintara {

namespace {

using Campaign::CampaignType;
using ServiceLocator::GameServices;

// Shared by the package text hook and the campaign providers, so texts from both go to the same
// Localization.
void AddTexts(const Engine::TextAsset& text) { OstrelLocalization::UI::Localization::Init(text); }

std::string FullDateLabel(int year, int month, int day) {
    // A date without a label becomes an empty string, because the hook's return type cannot
    // express a missing value.
    if (auto label = DailyLevel::DateTimeLocalization::GetFullDateLabel(year, month, day)) return *label;
    return {};
}

}  // namespace

void ContentStartup::InitializeResourceProviders() {
    // The lambda lets the result be initialised in one step while a failed read still notes the
    // manifest bundle before the exception goes on to the caller.
    auto shipped = [this] {
        try {
            return Content::ShippedContent::Read();
        } catch (...) {
            damagedBundle_ = ManifestBundle;
            throw;
        }
    }();
    localAssetBundles_ = shipped.localAssetBundles;
    dlcConfig_ = shipped.dlcConfig;
    // This one provider serves BundleResources and the campaign providers made below.
    dlcProvider_ = std::make_shared<Content::DlcProvider>(shipped.dlcConfig, shipped.localAssetBundles);
    Content::BundleResources::SetRemoteProvider(dlcProvider_);
    Campaign::PackageResourcesProvider::SetTextHooks(AddTexts, FullDateLabel);
    // Drops the entries of an earlier run; otherwise a daily provider would stay in the map after
    // the daily campaign was switched off.
    resourcesProviders_.clear();
    const std::pair<CampaignType, const char*> campaigns[] = {{CampaignType::Classic, ClassicCampaignBundle},
                                                              {CampaignType::Special, SpecialCampaignBundle}};
    for (const auto& [type, name] : campaigns) {
        // Both campaigns must be in the configuration. The special one may fail to start later
        // without ending the start-up, but a missing entry throws here.
        if (!shipped.dlcConfig->Contains(name))
            throw KVKit::InvalidOperationException(std::string("Missing DLCConfig for ") + name);
        resourcesProviders_[type] = std::make_shared<Content::CampaignResourcesProvider>(name, dlcProvider_, AddTexts);
    }
    // The daily campaign only when switched on (developer builds and tests).
    if (Campaign::DailyCampaignService::IsEnabled()) {
        // Missing daily content is logged and not thrown. The map then has no daily entry, and
        // InitializeDailyCampaign returns without doing anything.
        const auto& daily = Constants::AssetBundleNames::CampaignDaily;
        if (shipped.dlcConfig->Contains(daily))
            resourcesProviders_[CampaignType::Daily] =
                std::make_shared<Content::CampaignResourcesProvider>(daily, dlcProvider_, AddTexts);
        else
            Engine::Debug::LogError("[ContentStartup] The daily campaign is switched on, but its content \"" + daily +
                                    "\" is not shipped");
    }
}

std::shared_ptr<Content::ICampaignResourcesProvider> ContentStartup::ResourcesProvider(CampaignType type) const {
    // Uses find because operator[] would insert an empty entry for an unknown type; callers have
    // to expect null.
    auto found = resourcesProviders_.find(type);
    return found == resourcesProviders_.end() ? nullptr : found->second;
}

KVKit::Task<void> ContentStartup::DownloadCampaignContent() {
    // Requests all the downloads before the first wait, so that one campaign's wait does not delay
    // the request of the next.
    for (auto& [type, provider] : resourcesProviders_) provider->DownloadDependencies();
    // Polled on the frame loop, so that a game closed while the content loads drops the wait
    // together with the start-up awaiting it.
    for (auto& [type, provider] : resourcesProviders_) {
        // The loop keeps its place in the map while the coroutine is suspended, so
        // InitializeResourceProviders, which clears the map, must not run before this ends.
        auto awaiter = provider->GetAwaiter();
        // Named, not a temporary of the co_await: GCC 12 destroys a temporary lambda's non-trivial
        // captures twice there.
        std::function<bool()> done = [awaiter] { return awaiter.IsCompleted(); };
        KVKit::AsyncTools::ConditionalAwaiter wait(done, 0);
        co_await wait;
    }
}

KVKit::Task<void> ContentStartup::InitializeCampaignProgressions() {
    // Each campaign on its own: one that fails leaves the others registered; the classic
    // campaign's failure still ends the start-up, after the others.
    std::exception_ptr classicFailure;
    // The order matters: the surprise and erased campaigns fetch the classic and daily
    // progressions from GameServices when they are built, so those two have to be registered by
    // then.
    try {
        co_await InitializeClassicCampaign();
    } catch (...) {
        // Kept for later because co_await is not allowed inside a handler, and the other campaigns
        // are still to be started.
        classicFailure = std::current_exception();
        damagedBundle_ = ClassicCampaignBundle;
    }
    co_await InitializeSpecialCampaign();
    try {
        // A disabled daily campaign returns normally; this handler is for one that is switched on
        // and throws.
        co_await InitializeDailyCampaign();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[ContentStartup] The daily campaign is left out: ") + e.what());
    }
    InitializeSurpriseCampaign();
    InitializeErasedCampaign();
    // Comes before the analytics call, so no configuration id is sent when the classic campaign
    // failed.
    if (classicFailure) std::rethrow_exception(classicFailure);
    SendProgressionConfigId();
}

void ContentStartup::SendProgressionConfigId() {
    // Adds the versions of the classic and expert configurations: 3 and 2 are sent as 5. A
    // campaign without a service or configuration adds nothing, so 0 is sent when both are
    // missing.
    int versions = 0;
    if (auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>())
        if (auto config = classic->CampaignConfig()) versions += config->ProgressionVersion;
    if (auto expert = GameServices::GetService<Campaign::IExpertCampaignProgression>())
        if (auto config = expert->CampaignConfig()) versions += config->ProgressionVersion;
    Analytics::QuintaraAmplitudeAnalytics::ProgressionConfigId::Send(versions);
}

void ContentStartup::InitializeErasedCampaign() {
    auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
    // After a classic failure there is nothing to build on, so the erased campaign is not
    // registered either.
    if (!classic) return;
    std::shared_ptr<Campaign::ICampaignProgression> daily =
        GameServices::GetService<Campaign::IDailyCampaignProgression>();
    // The list has one entry even when the daily campaign is off; that entry is then null.
    auto erased = std::make_shared<Campaign::ErasedCampaignProgression>(
        classic, std::vector<std::shared_ptr<Campaign::ICampaignProgression>>{daily});
    GameServices::RegisterService<Campaign::IErasedLevelCampaignProgression>(erased);
    if (auto controller = GameServices::GetService<Services::ServicesController>())
        controller->AddDisposableService(Services::DisposableService::Of("IErasedLevelCampaignProgression", erased));
}

KVKit::Task<void> ContentStartup::InitializeSpecialCampaign() {
    // A special campaign that cannot start leaves the others registered: the game goes on without
    // its carousel.
    auto provider = ResourcesProvider(CampaignType::Special);
    if (!provider) {
        Engine::Debug::LogError("[ContentStartup] No resources provider of the special campaign: it is not registered");
        co_return;
    }
    // Set before the progression is created. The callbacks capture nothing, so they do not depend
    // on the lifetime of this object.
    Campaign::SpecialCampaignProgression::SetPurchaseCover(
        {[](float timeOut) { UI::LoadingLocker::Show(true, timeOut); }, [] { UI::LoadingLocker::Hide(); }});
    auto special = std::make_shared<Campaign::SpecialCampaignProgression>(provider);
    std::string failure;
    try {
        auto init = special->Init();
        co_await init;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        Engine::Debug::LogError("[ContentStartup] The seasonal campaign did not start (" + failure +
                                "): it is not registered");
        // At this point the object is neither registered nor handed to the services controller, so
        // it has to be disposed of here.
        special->Dispose();
        co_return;
    }
    // Registered after Init has finished, so that a lookup does not return a campaign that is
    // still loading or has failed.
    GameServices::RegisterService<Campaign::ISpecialCampaignProgression>(special);
    if (auto controller = GameServices::GetService<Services::ServicesController>())
        controller->AddDisposableService(Services::DisposableService::Of("ISpecialCampaignProgression", special));
}

void ContentStartup::InitializeSurpriseCampaign() {
    // As with the erased campaign, a daily campaign that is off leaves a null entry. There is no
    // early return for a missing classic campaign: its pointer is passed on as null, and the
    // caller rethrows the classic failure afterwards.
    std::vector<std::shared_ptr<Campaign::ICampaignProgression>> others{
        GameServices::GetService<Campaign::IDailyCampaignProgression>()};
    auto surprise = std::make_shared<Campaign::SurpriseCampaignProgression>(
        GameServices::GetService<Campaign::IClassicCampaignProgression>(), std::move(others));
    GameServices::RegisterService<Campaign::ISurpriseCampaignProgression>(surprise);
    if (auto controller = GameServices::GetService<Services::ServicesController>())
        controller->AddDisposableService(Services::DisposableService::Of("ISurpriseCampaignProgression", surprise));
}

KVKit::Task<void> ContentStartup::InitializeDailyCampaign() {
    auto provider = ResourcesProvider(CampaignType::Daily);
    // The usual case when the daily campaign is switched off, so nothing is logged.
    if (!provider) co_return;
    auto daily = co_await Campaign::DailyCampaignService::InitializeDailyCampaignProgressionService(provider);
    if (!daily) co_return;
    // Unlike the other campaigns, this method makes no RegisterService call of its own; it just
    // adds the returned progression to the services to be disposed of.
    if (auto controller = GameServices::GetService<Services::ServicesController>())
        controller->AddDisposableService(Services::DisposableService::Of("IDailyCampaignProgression", daily));
    Engine::Debug::Log("[ContentStartup] The daily campaign is loaded with " + std::to_string(daily->TotalPackages()) +
                       " months");
}

KVKit::Task<void> ContentStartup::InitializeClassicCampaign() {
    auto provider = ResourcesProvider(CampaignType::Classic);
    // Throws where the special campaign would log and return, because the start-up cannot go on
    // without this one. InitializeCampaignProgressions catches it and rethrows it at its end.
    if (!provider) throw KVKit::InvalidOperationException("No resources provider of the classic campaign");
    auto classic = std::make_shared<Campaign::ClassicCampaignProgression>(provider);
    // An exception from Init leaves before the registration, so later lookups of the classic
    // service get null.
    co_await classic->Init();
    GameServices::RegisterService<Campaign::IClassicCampaignProgression>(classic);
    if (auto controller = GameServices::GetService<Services::ServicesController>())
        controller->AddDisposableService(Services::DisposableService::Of("IClassicCampaignProgression", classic));
    const auto config = classic->CampaignConfig();
    Engine::Debug::Log("[ContentStartup] The campaign \"" + config->Id + "\" is loaded from " +
                       (provider->IsFallback() ? std::string("its fallback bundle") : std::string("its bundle")) +
                       " with " + std::to_string(config->CampaignPackageIds.size()) + " packages on its path and " +
                       std::to_string(config->ExtraPackageIds.size()) + " extra");
}

KVKit::Task<void> ContentStartup::DownloadPriorityPackages() {
    // Takes the bundle list and configuration stored by InitializeResourceProviders, and has to
    // come before the download call.
    Campaign::BackgroundPackageDownloader::Init(localAssetBundles_, dlcConfig_);
    co_await Campaign::BackgroundPackageDownloader::DownloadPriorityPackages();
}

KVKit::Task<bool> ContentStartup::OpenFirstLevel() {
    auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
    // A missing service or package returns false without naming a damaged bundle; just the case of
    // a package without levels below does that.
    if (!classic) co_return false;
    auto package = classic->GetPackageResourcesProvider(Constants::TutorialConstants::TutorialPackageId);
    if (!package) co_return false;
    co_await package->LoadPack();
    // The levels are looked at after LoadPack has finished; an empty list by then is treated as an
    // unreadable bundle.
    if (package->LevelConfigs().empty()) {
        const auto config = package->PackageConfig();
        // Names the first bundle the package depends on: a list of "a" and "b" reports "a".
        // Without a configuration or with an empty list, the package's own id is used.
        damagedBundle_ =
            config && !config->DependentAssetBundles.empty() ? config->DependentAssetBundles.front() : package->Id;
        Engine::Debug::LogError("[ContentStartup] The levels of " + package->Id + " cannot be read from \"" +
                                damagedBundle_ + "\"");
        co_return false;
    }
    const auto& level = package->LevelConfigs().front();
    Engine::Debug::Log("[ContentStartup] Opening " + level->Id + " (" + std::to_string(level->Width()) + "x" +
                       std::to_string(level->Height()) + ") of " + package->Id + " in the puzzle scene");
    co_await package->GoToLevelScene(level->Id, classic);
    co_return true;
}

void ContentStartup::ReportDamagedBundle(const std::string& bundle) {
    // The first report wins: "a" followed by "b" keeps "a". The stages above assign the field
    // directly and so replace an earlier name.
    if (damagedBundle_.empty()) damagedBundle_ = bundle;
}

std::vector<float> ContentStartup::ResourcesProviderProgress() const {
    std::vector<float> progress;
    // One value for each provider in the map's order, without the campaign's name. The list is
    // empty until InitializeResourceProviders has run.
    for (const auto& [type, provider] : resourcesProviders_) progress.push_back(provider->GetProgress());
    return progress;
}

std::string ContentStartup::DamagedBundle() const {
    // A bundle noted by a failed stage takes precedence over the sprite check, and an empty result
    // means that neither found damage.
    if (!damagedBundle_.empty()) return damagedBundle_;
    // The sprites are read apart from the campaigns, on their first use; without them every
    // screen is blank boxes.
    if (!Art::UiSprites::Get(Art::UiSpriteNames::Panel)) return Art::UiSprites::kBundleName;
    return {};
}

}  // namespace Quintara

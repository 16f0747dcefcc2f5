#include "startup/boot/GameInitialization.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "analytics/crash/CrashlyticsLogger.h"
#include "analytics/senders/ISwrveClient.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/Time.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/InfoSetter.h"
#include "framework/async/ConditionalAwaiter.h"
#include "framework/errors/ExceptionText.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/ui/KVBackKeyManager.h"
#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/sql/IDatabase.h"
#include "startup/services/DlcRequestSizeService.h"
#include "startup/services/GameServices.h"
#include "startup/services/IDlcRequestService.h"
#include "startup/services/ServicesController.h"

namespace Quintara::Initialization {
namespace {

using KVKit::Task;
using ServiceLocator::GameServices;

// Waits `seconds` of unscaled time on the frame loop.
// The start-up trace marks the wait, so that the start-up measure counts it apart.
Task<void> WaitSeconds(double seconds) {
    Engine::StartupTrace::Mark(Engine::StartupTrace::kWaitBegin, static_cast<std::int64_t>(seconds * 1000.0));
    const double until = Engine::Time::unscaledTime + seconds;
    const double wakeAt = Engine::Time::realtimeSinceStartup + seconds;
    auto elapsed = [until, wakeAt] {
        if (Engine::Time::unscaledTime >= until) return true;
        // The frame loop rests between frames: it is woken for the wait's end, not a tick later.
        if (Engine::Runtime* runtime = Engine::Runtime::Current()) runtime->RequestFrameAt(wakeAt);
        return false;
    };
    auto waited = KVKit::AsyncTools::ConditionalAwaiter(elapsed, 0);
    co_await waited;
    Engine::StartupTrace::Mark(Engine::StartupTrace::kWaitEnd);
}

// Runs one early step; its failure is dropped so that the sequence goes on. The drop is written
// to the console so a broken step can still be found.
Task<void> Guarded(const char* step, std::function<Task<void>()> body) {
    std::exception_ptr failure;
    try {
        co_await body();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Engine::Debug::LogWarning(std::string("[GameInitialization] Step ") + step +
                                  " failed and was skipped: " + KVKit::ExceptionText::Message(failure));
}

}  // namespace

GameInitialization::GameInitialization() {
    // The engine console stays quiet in release builds.
    try {
        if (KVKit::BuildConfig::Get().isRelease) Engine::Debug::SetEcho(false);
    } catch (const std::exception&) {
        // Without a build configuration the console is left as it is.
    }
    // The migration is made before the services, and lives as long as this start-up.
    if (migrationFactory_) {
        try {
            migration_ = migrationFactory_();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[GameInitialization] The migration was not created: ") + e.what());
        }
    }
    try {
        servicesController = Services::ServicesController::InitializeService(serviceCreators_);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[GameInitialization] The services controller was not created: ") +
                                  e.what());
    }
    if (servicesController) {
        // The services registered before a failure stay registered.
        try {
            servicesController->SynchronousServicesInitialization();
            servicesController->InitializePackVipOffer();
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning(std::string("[GameInitialization] Registering the game services failed: ") +
                                      e.what());
        }
    }
    if (contentSteps_) {
        try {
            Analytics::CrashlyticsLogger::LogTry([this] { contentSteps_->InitializeResourceProviders(); });
        } catch (const std::exception& e) {
            contentFailure_ = e.what();
            Engine::Debug::LogError("[GameInitialization] The content configuration is unusable: " + contentFailure_);
        }
    }
    // The marketing SDK's start; its failure is dropped.
    if (marketingSdkStart_) {
        try {
            marketingSdkStart_();
        } catch (...) {}
    }
    KVKit::KVBackKeyManager::EnableHandleBackKey(true);
}

void GameInitialization::SetMarketingSdkStart(std::function<void()> start) { marketingSdkStart_ = std::move(start); }

GameInitialization::~GameInitialization() = default;

Task<void> GameInitialization::ReportCurrentTask(const std::string&) { return Task<void>::FromResult(); }

void GameInitialization::SetServiceCreators(Services::ServicesController::ExternalCreators creators) {
    serviceCreators_ = std::move(creators);
}

void GameInitialization::SetLocalizationLoader(std::function<void()> loader) {
    localizationLoader_ = std::move(loader);
}

void GameInitialization::SetStartingSoftCurrency(std::function<void()> step) {
    startingSoftCurrency_ = std::move(step);
}

void GameInitialization::SetMigrationSteps(std::function<std::shared_ptr<IMigrationSteps>()> factory) {
    migrationFactory_ = std::move(factory);
}

void GameInitialization::SetContentSteps(std::shared_ptr<IGameContentSteps> steps) { contentSteps_ = std::move(steps); }

Task<void> GameInitialization::RunLocalization() {
    // The start-up goes on without texts rather than stopping on a missing or broken table.
    if (localizationLoader_) {
        try {
            localizationLoader_();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[GameInitialization] Loading the localization failed: ") + e.what());
        }
    }
    return Task<void>::FromResult();
}

void GameInitialization::SetProgress(float progress) { loadingProgress = progress; }

float GameInitialization::GetProgress() const {
    if (migration_ ? migration_->SkippedMigration() : skippedMigration_) return (loadingProgress + 1.0f) / 2.0f;
    // The migration's own progress: the share of its rows written.
    const float migrationProgress = migration_ ? migration_->GetProgress() : 0.0f;
    return (loadingProgress + migrationProgress + 1.0f) / 3.0f;
}

Task<void> GameInitialization::Run() {
    if (!contentFailure_.empty()) throw KVKit::InvalidOperationException("Start-up stopped: " + contentFailure_);
    SetProgress(0.1f);
    co_await Guarded("0.1", [this] { return RunFixtures(); });
    SetProgress(0.2f);
    co_await Guarded("0.2", [this] { return Migration(); });
    SetProgress(0.3f);
    co_await Guarded("0.3", [this] { return DLCDownload(); });
    SetProgress(0.4f);
    co_await Guarded("0.4", [this] { return InitializeCampaignProgressions(); });
    SetProgress(0.5f);
    co_await Guarded("0.5", [this] { return AsynchronousServicesInitialization(); });
    SetProgress(0.6f);
    co_await Guarded("0.6", [this] { return PostInitializationMigration(); });
    SetProgress(0.7f);
    co_await Guarded("0.7", [this] {
        InitializeFirstTimePlayerSettings();
        return Task<void>::FromResult();
    });
    // A failed priority load leaves the packages to be loaded when they are opened.
    SetProgress(0.8f);
    co_await Guarded("0.8", [this] { return DownloadPriorityPackages(); });
    // From here on a failure ends the sequence.
    co_await SyncCloudSave();
    co_await StartExternalServices();
    SetProgress(1.0f);
    co_await ReportCurrentTask("Loading complete!");
    initializationComplete_ = true;
}

Task<void> GameInitialization::RunFixtures() {
    if (migration_) co_await migration_->RunFixtures();
}

Task<void> GameInitialization::Migration() {
    co_await ReportCurrentTask("Running Migration");
    co_await WaitSeconds(0.3);
    if (!migration_) {
        skippedMigration_ = true;
        co_return;
    }
    co_await migration_->Run();
}

Task<void> GameInitialization::DLCDownload() {
    co_await ReportCurrentTask("Starting to download DLCs");
    GameServices::RegisterService<IDlcRequestService>(std::make_shared<DlcRequestSizeService>());
    if (contentSteps_) co_await contentSteps_->DownloadCampaignContent();
}

Task<void> GameInitialization::InitializeCampaignProgressions() {
    co_await ReportCurrentTask("Loading special campaigns");
    if (contentSteps_) co_await contentSteps_->InitializeCampaignProgressions();
}

Task<void> GameInitialization::AsynchronousServicesInitialization() {
    if (!servicesController) throw KVKit::InvalidOperationException("No services controller");
    co_await servicesController->AsynchronousServicesInitialization();
}

Task<void> GameInitialization::PostInitializationMigration() {
    if (!migration_) co_return;
    co_await migration_->RunPostInitializationMigration();
    co_await migration_->FinishMigration();
    co_await migration_->RunDailyFixes();
}

void GameInitialization::InitializeFirstTimePlayerSettings() {
    using Persistence::CompletedOnboarding;
    using Persistence::CompletedOnboardingDao;
    auto database = GameServices::GetService<Persistence::IDatabase>();
    if (!database) throw KVKit::InvalidOperationException("No game database registered");
    // The coins live in the framework database, apart from the onboarding row: the starting
    // amount goes to every player without a balance, and never over one.
    if (startingSoftCurrency_) startingSoftCurrency_();
    if (CompletedOnboardingDao::IsOnboardingCompleted(*database, CompletedOnboarding::FirstPlay)) {
        Engine::Debug::Log("[GameInitialization] Returning player: the first-play onboarding row exists");
        isFirstTime_ = false;
        return;
    }
    // Without its content the first play cannot begin: it begins at the next start instead.
    if (const auto damaged = contentSteps_ ? contentSteps_->DamagedBundle() : std::string(); !damaged.empty()) {
        Engine::Debug::LogError("[GameInitialization] First play: the bundle \"" + damaged +
                                "\" cannot be read; the first-play onboarding row is not recorded");
        return;
    }
    if (!CompletedOnboardingDao::MarkAsCompleted(*database, CompletedOnboarding::FirstPlay)) {
        // As a failed first-play setup: this start-up did not create the row, so it is no first time.
        Engine::Debug::LogError(
            "[GameInitialization] First play: no onboarding row was found, and recording it failed; this start-up "
            "is not taken for a first play");
        return;
    }
    Engine::Debug::Log("[GameInitialization] First play: no onboarding row was found; it is now recorded");
    isFirstTime_ = true;
}

void GameInitialization::ForgetFirstPlay() {
    if (!isFirstTime_) return;
    isFirstTime_ = false;
    auto database = GameServices::GetService<Persistence::IDatabase>();
    Persistence::CompletedOnboardingDao row;
    row.Id = Persistence::CompletedOnboarding::FirstPlay;
    if (database && database->DeleteData(row))
        Engine::Debug::Log("[GameInitialization] First play: the first-play onboarding row is deleted again");
    else
        Engine::Debug::LogError("[GameInitialization] First play: the first-play onboarding row could not be deleted");
}

Task<void> GameInitialization::DownloadPriorityPackages() {
    co_await ReportCurrentTask("Preloading relevant assets");
    if (contentSteps_) co_await contentSteps_->DownloadPriorityPackages();
    co_await ReportCurrentTask("Essential packages loaded!");
}

void GameInitialization::SetCloudSync(std::function<Task<void>()> sync) { cloudSync_ = std::move(sync); }

Task<void> GameInitialization::SyncCloudSave() {
    // No social login exists in this edition, so the installed sync finds nothing to do.
    if (!cloudSync_) return Task<void>::FromResult();
    return cloudSync_();
}

Task<void> GameInitialization::StartExternalServices() {
    co_await ReportCurrentTask("Configuring external services");
    // The engagement client is registered only where its SDK started.
    if (auto swrve = GameServices::GetService<Analytics::ISwrveClient>()) swrve->StartEventsListeners();
}

void GameInitialization::SetExternalOperations(ExternalOperations operations) {
    externalOperations_ = std::move(operations);
}

float GameInitialization::GetResourcesProviderProgress() const {
    const auto progress = contentSteps_ ? contentSteps_->ResourcesProviderProgress() : std::vector<float>{};
    // No provider has nothing to show yet, rather than a quotient of nothing.
    if (progress.empty()) return 0.0f;
    float sum = 0.0f;
    for (const float value : progress) sum += value;
    return sum / static_cast<float>(progress.size());
}

void GameInitialization::InitializeUserProperties() {
    const auto& operations = externalOperations_;
    const bool logged = operations.IsLoggedIntoBackend && operations.IsLoggedIntoBackend();
    Engine::Debug::Log(std::string("FirebaseLogin Status: ") + (logged ? "Logged" : "Not Logged"));
    if (logged)
        KVKit::InfoSetter::UpdateOrRescheduleLogin();
    else if (operations.ListenToLogins)
        operations.ListenToLogins();
    if (operations.SendNotificationState) operations.SendNotificationState();
}

void GameInitialization::ForceRestorePurchases() {
    auto restore = externalOperations_.RestorePurchases
                       ? externalOperations_.RestorePurchases()
                       : KVKit::Promise<void>::Rejected(KVKit::InvalidOperationException("No shop library"));
    restore.Then([] { Engine::Debug::Log("Purchases restored."); }).Catch([](const std::exception&) {
        Engine::Debug::Log("Purchases not restored.");
    });
}

void GameInitialization::SendAnalytics() {
    if (externalOperations_.SendStartUserProperties) externalOperations_.SendStartUserProperties();
}

}  // namespace Quintara::Initialization

/*
 * Joins the framework, the start-up and the game's modules by handing each side functions that
 * build or reach the others. Install is the entry point: it gives KVApp its module factories,
 * KVInitialization its argument and shop hooks, and GameInitialization its service creators,
 * content steps and start-up operations, then registers the game's scenes. Most of what it passes
 * is lambdas that run later, so they look up modules through KVApp and services through
 * GameServices when called and allow for several of them being absent. The localization bundle has
 * its own path: it can be read ahead, and the loader set by Install then opens it and reports a
 * failure to the content steps.
 */
#include "app/ModuleWiring.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/AccountModules.h"
#include "accounts/IAuthProvider.h"
#include "accounts/ICloudSaveClient.h"
#include "accounts/IKVLogin.h"
#include "accounts/Providers.h"
#include "accounts/cloudsave/CloudSaveClient.h"
#include "accounts/login/ISocialLoginProvider.h"
#include "accounts/login/LoginWrapper.h"
#include "accounts/login/SocialLoginProvider.h"
#include "accounts/push/KVPushNotifications.h"
#include "analytics/KVAnalytics.h"
#include "analytics/app/AppAnalytics.h"
#include "analytics/app/Install.h"
#include "analytics/app/Session.h"
#include "analytics/crash/CrashlyticsLogger.h"
#include "analytics/senders/SwrveClient.h"
#include "app/ContentStartup.h"
#include "app/devtools/QAPanelsTool.h"
#include "campaigns/CampaignLib.h"
#include "campaigns/MapCampaignProgression.h"
#include "campaigns/daily/DailyCampaignProgression.h"
#include "content/bundles/BundleResources.h"
#include "content/bundles/BundleSceneSource.h"
#include "content/dlc/DLCAnalytics.h"
#include "content/dlc/DLCManager.h"
#include "economy/KVShop.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/softcurrency/StartingSoftCurrency.h"
#include "economy/vip/VipService.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/app/InfoSetter.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVAppModuleFactories.h"
#include "framework/app/KVInitialization.h"
#include "framework/app/KVSettings.h"
#include "framework/debug/KVDebugTools.h"
#include "framework/net/WebRequests.h"
#include "framework/notifications/KVNotificationSystem.h"
#include "framework/privacy/IPrivacyPolicy.h"
#include "framework/privacy/PrivacyPolicy.h"
#include "framework/privacy/PrivacyPolicyAnalytics.h"
#include "framework/time/DateTime.h"
#include "framework/time/KVRealWorldClocks.h"
#include "framework/util/TextFormat.h"
#include "migration/coordinator/MigrationCoordinator.h"
#include "persistence/fixtures/DataMigrationMethods.h"
#include "persistence/fixtures/FixtureManagerFactory.h"
#include "persistence/json/KVObjectSerializer.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/savearchive/ISaveArchiveEvents.h"
#include "persistence/savearchive/KVLocalSave.h"
#include "persistence/savearchive/KVSaveArchiveFactory.h"
#include "persistence/savearchive/SaveFileEncoder.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/IDatabase.h"
#include "persistence/sql/LibraryDatabase.h"
#include "platform/ads/LinuxAdNetwork.h"
#include "platform/analytics/LinuxAnalyticsSdks.h"
#include "presentation/ads/AdAudio.h"
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"
#include "presentation/audio/AudioAnalyticsHandler.h"
#include "presentation/audio/AudioGameProvider.h"
#include "presentation/audio/AudioGameService.h"
#include "presentation/audio/BgmController.h"
#include "presentation/audio/IAudioGameService.h"
#include "presentation/audio/IBgmController.h"
#include "presentation/audio/KVAudio.h"
#include "presentation/audio/NativeAudioFactory.h"
#include "presentation/currency/CurrencyAnimation.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/buypack/BuyPackPopupScene.h"
#include "screens/cloud/CloudPopupScenes.h"
#include "screens/cloud/SolveSaveConflictGraphics.h"
#include "screens/daily/DailyCalendarScenes.h"
#include "screens/engagement/VipLifetimeOfferSwrveEventListener.h"
#include "screens/erase/EraseScenes.h"
#include "screens/levelselect/LevelSelectScene.h"
#include "screens/map/MapScenes.h"
#include "screens/news/NewsScenes.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupScenes.h"
#include "screens/rating/Rating.h"
#include "screens/rating/RatingScene.h"
#include "screens/settings/SettingsScenes.h"
#include "screens/shop/ShopPopupScenes.h"
#include "screens/special/MapSpecialScene.h"
#include "screens/surprise/SurpriseLevelScenes.h"
#include "screens/survey/SurveyScenes.h"
#include "screens/tutorial/PagedPopupScenes.h"
#include "screens/vip/VipPopupGraphics.h"
#include "screens/vip/VipScenes.h"
#include "startup/boot/GameInitialization.h"
#include "startup/boot/GameInitializationGraphics.h"
#include "startup/services/GameSaveInformation.h"
#include "startup/services/GameServices.h"
#include "startup/services/ICrashReporter.h"
#include "startup/services/ServicesController.h"
#include "tutorial/TutorialTemplates.h"

namespace Quintara {

namespace {

using KVKit::KVAppModuleFactories;
using KVKit::KVArguments;

// Lets framework code that knows just the IKVJsonStore interface save through the game's object
// serializer. It holds no state: both methods forward to the serializer singleton, so separate
// instances read and write the same data under the same keys.
class SerializerJsonStore : public KVKit::IKVJsonStore {
public:
    void SaveJson(const std::string& key, const std::string& json) override {
        Persistence::KVObjectSerializer::Instance().SaveJson(key, json);
    }
    std::optional<std::string> LoadJson(const std::string& key) override {
        return Persistence::KVObjectSerializer::Instance().LoadJson(key);
    }
};

// The downloadable-content module over the analytics facade and the object serializer.
std::shared_ptr<KVKit::IKVAppComponent> CreateDLCManager() {
    auto dlcAnalytics = std::make_shared<Content::DLCAnalytics>(Analytics::KVAnalytics::SharedInstance());
    // The serializer is a process-wide singleton: the module holds it without owning it.
    std::shared_ptr<Persistence::IKVObjectSerializer> serializer(std::shared_ptr<void>(),
                                                                 &Persistence::KVObjectSerializer::Instance());
    // GenerateUniqueString is passed as a function, not called here, so the module can ask for a
    // new string whenever it needs one.
    return std::make_shared<Content::DLCManager>(serializer, dlcAnalytics,
                                                 Analytics::KVAnalytics::GenerateUniqueString);
}

// The installation's creation date as "yyyyMMdd"; a first start stores today.
std::string CreationDate() {
    auto& prefs = Persistence::KVPlayerPrefs::Instance();
    KVKit::DateTime date;
    // TryGet returning false means no date is stored yet. The date is then written under the same
    // key, so later calls take the stored one and the result stays that of the first start.
    if (!prefs.TryGet(KVKit::KVApp::INSTALL_DATE_PLAYER_PREFS, date)) {
        date = KVKit::DateTime::Now();
        prefs.Set(KVKit::KVApp::INSTALL_DATE_PLAYER_PREFS, date);
    }
    // Month and day are padded to two digits, so a four-digit year gives eight characters with no
    // separators, and such strings sort in date order.
    return KVKit::TextFormat::Format("{0:yyyyMMdd}", date);
}

// Builds the table of functions from which KVApp makes its modules. Filling it creates the app
// analytics and fetches the analytics facade at once, while the modules themselves are made when
// KVApp calls the entries. The entries get their settings from the KVArguments passed at that
// time, which the game hook set in Install has a part in filling.
KVAppModuleFactories ModuleFactories() {
    KVAppModuleFactories f;
    // One app analytics for the run: the session and rating modules and the install event report through it.
    auto appAnalytics = std::make_shared<KVKit::AppAnalytics>(Analytics::KVAnalytics::SharedInstance());
    // The lambda holds its own shared_ptr copy, so the app analytics outlives this function for as
    // long as a factory that captured it exists.
    f.Session = [appAnalytics](const KVArguments&) { return KVKit::SessionFactory::Create(1800, appAnalytics); };
    f.DLC = [](const KVArguments&) { return CreateDLCManager(); };
    // The consent solver and the custom policy address come from the arguments. The store is a new
    // SerializerStore, which still reaches the same saved data as any other one.
    f.PrivacyPolicy = [](const KVArguments& a) {
        return std::make_shared<KVKit::PrivacyPolicy>(
            a.UserConsentSolver, ModuleWiring::SerializerStore(),
            std::make_shared<KVKit::PrivacyPolicyAnalytics>(Analytics::KVAnalytics::SharedInstance()),
            std::make_shared<KVKit::WebRequests>(), a.PrivacyPolicyCustomUrl);
    };
    f.Auth = [](const KVArguments&) { return Accounts::AccountModules::CreateAuth(); };
    f.CloudStorage = [](const KVArguments& a) { return Accounts::AccountModules::CreateCloudStorage(a); };
    f.CloudSave = [](const KVArguments& a) { return Accounts::AccountModules::CreateCloudSave(a); };
    // The analytics facade is passed twice because it fills two separate parameters of
    // CreateSocial; both are the same shared object.
    f.Social = [](const KVArguments&) {
        return Accounts::AccountModules::CreateSocial(Analytics::KVAnalytics::SharedInstance(),
                                                      Analytics::KVAnalytics::SharedInstance());
    };
    f.Login = [](const KVArguments&) {
        return Accounts::AccountModules::CreateLogin(Analytics::KVAnalytics::SharedInstance());
    };
    // CreateSaveArchive has the signature this entry expects, including the framework's handlers,
    // so it is passed directly without a lambda.
    f.SaveArchive = &ModuleWiring::CreateSaveArchive;
    // Unlike the entries that work from their arguments alone, this one looks up the save archive
    // module that KVApp already holds. The archive must therefore be in place before this runs, or
    // ModuleAs has no archive to give to KVLocalSave.
    f.LocalSave = [](const KVArguments&) -> std::shared_ptr<KVKit::IKVAppComponent> {
        auto archive = KVKit::KVApp::ModuleAs<Persistence::ISaveArchive>(KVKit::KVApp::SaveArchive);
        return std::make_shared<Persistence::KVLocalSave>(archive, std::make_shared<Persistence::SaveFileEncoder>(),
                                                          KVKit::KVApp::LOCAL_SAVE_FILE_PATH());
    };
    f.Audio = [](const KVArguments&) { return std::make_shared<Audio::KVAudio>(); };
    // Makes the handler and also ties it to the session module, when there is one. Without a
    // session module the handler is still returned, but nothing calls its OnSessionStart from
    // here.
    f.AudioAnalyticsHandler = [](const KVArguments& a) {
        auto handler = std::make_shared<Audio::AudioAnalyticsHandler>(a.PlayerAudioConfigProvider,
                                                                      Audio::NativeAudioFactory::CreateNativeAudio(),
                                                                      Analytics::KVAnalytics::SharedInstance());
        // The sound state is reported at every session start; the session module lives as long as the app.
        if (auto session = KVKit::KVApp::ModuleAs<KVKit::ISession>(KVKit::KVApp::Session))
            session->SessionStart().Subscribe([weak = std::weak_ptr(handler)] {
                // The subscription holds a weak pointer, so it doesn't keep the handler alive.
                // Once the handler is gone the lock fails and a session start does nothing;
                // capturing the shared pointer would tie its lifetime to the session's event.
                if (auto h = weak.lock()) h->OnSessionStart();
            });
        return handler;
    };
    f.RealWorldClocks = [](const KVArguments&) {
        return KVKit::KVRealWorldClocks::Create(ModuleWiring::SerializerStore());
    };
    f.Rating = [appAnalytics](const KVArguments&) { return KVKit::RatingFactory::Create(appAnalytics); };
    // This entry receives the authentication module as a parameter instead of the arguments. It
    // comes as the general component type and is cast to the provider interface that push
    // notifications need.
    f.PushNotifications = [](const std::shared_ptr<KVKit::IKVAppComponent>& auth) {
        return KVKit::PushNotifications::KVPushNotificationsFactory::Create(
            KVKit::KVApp::ModuleAs<Accounts::IAuthProvider>(auth));
    };
    // The fixture manager is a temporary: it is created, run and released in this one statement.
    // IsInstall is handed over as a function, so the manager can ask for the answer itself instead
    // of getting a value fixed here.
    f.RunFixtures = [](const KVArguments& a) {
        Persistence::FixtureManagerFactory::Create(a.GameFixturesProvider, &KVKit::Install::IsInstall)->RunFixtures();
    };
    f.CreationDate = &CreationDate;
    // Reports the install event with the time the start took. The steady clock's ticks are
    // converted to milliseconds in a double, which keeps the fraction: 1,500,250 microseconds
    // arrive as 1500.25.
    f.LogInstall = [appAnalytics](std::chrono::steady_clock::duration loadingTime) {
        // On a start that is not an install nothing is sent, so KVApp can call this without
        // checking first.
        if (!KVKit::Install::IsInstall()) return;
        appAnalytics->LogInstall(KVKit::WebRequests::GetInternetStatus(), false,
                                 std::chrono::duration_cast<std::chrono::duration<double, std::milli>>(loadingTime));
    };
    // This entry is an object, not a function: the analytics facade's shared instance is fetched
    // while the table is being filled, so it exists from Install on.
    f.UserProperties = Analytics::KVAnalytics::SharedInstance();
    // KVApp asks for the debug tools only when the build configuration has them; the developer
    // panels refuse a release configuration on top. A release binary has no overlay to draw them
    // on and carries none of their code.
#ifndef NDEBUG
    f.DebugTools = [](KVKit::IInstanceManager& instances) {
        // The canvas is created through the instance manager KVApp passes in, and the developer
        // panels are installed after it because it is what they are drawn on.
        KVKit::KVDebugTools::InstantiateKVCanvas(instances);
        QATools::QAPanelsTool::Install();
    };
#endif
    return f;
}

// The puzzle's non-fatal errors go to crash reporting, and to the engine console as before.
class CrashlyticsReporter : public Services::ICrashReporter {
public:
    void RecordNonFatalError(const std::string& message) override {
        Analytics::CrashlyticsLogger::Exception(message, true);
    }
};

// The game's cloud-save client over the framework's cloud-save services, with the failure notice,
// the credits, the cloud-save catalogue events and the restart into the migration.
Services::DisposableService CreateCloudSaveClient() {
    namespace QAA = Analytics::QuintaraAmplitudeAnalytics;
    // CloudSaveClient reaches the rest of the game only through the hooks set here. They are
    // functions, not stored pointers, so each call sees the module, credit store or service that
    // is current then, also after KVApp has been reset and started again.
    Accounts::CloudSaveClient::Hooks hooks;
    hooks.cloudSave = [] { return KVKit::KVApp::CloudSave; };
    hooks.saveArchive = [] { return KVKit::KVApp::ModuleAs<Persistence::ISaveArchive>(KVKit::KVApp::SaveArchive); };
    // The popup type crosses this border as a plain int. The cast does not check it, so the
    // numbers the client passes have to match the values of FailedActionType; renumbering that
    // enum changes which notice opens.
    hooks.openFailedPopup = [](int type, std::function<void()> onClose) {
        Popups::FailedActionGraphics::OpenPopup(static_cast<Popups::FailedActionType>(type), std::move(onClose));
    };
    // The scoped subscription goes back to the caller, who decides how long to listen. Without a
    // credit store the result is an empty Subscription, so the caller gets the same type in both
    // cases.
    hooks.listenToCredits = [](std::function<void(const std::string&)> listener) {
        auto credits = Economy::KVShop::Credits();
        return credits ? credits->CreditChangedEvent.SubscribeScoped(std::move(listener)) : Engine::Subscription();
    };
    // The order matters: the services are disposed first, while the KVApp modules they were built
    // on still exist, and only then is the app reset. If no controller is registered, the reset
    // alone happens.
    hooks.restartForMigration = [] {
        if (auto controller = ServiceLocator::GameServices::GetService<Services::ServicesController>())
            controller->Dispose();
        KVKit::KVApp::Reset();
    };
    hooks.cloudSaveUploaded = [](const std::string& id) { QAA::CloudSaveUploaded::Send(id); };
    hooks.cloudSaveDisconnected = [](const std::string& id) { QAA::CloudSaveDisconnected::Send(id); };
    hooks.changeCloudSaveState = [](int state) { QAA::CloudSaveState::ChangeStateAndSend(state); };
    hooks.sendCloudSaveState = [] { QAA::CloudSaveState::Send(); };
    hooks.refreshAnalyticsUserId = [] { KVKit::InfoSetter::UpdateOrRescheduleLogin(); };
    hooks.setCloudMigrationCompleted = [](bool done) {
        Migration::MigrationCoordinator::SetCloudMigrationCompleted(done);
    };
    // The hooks are moved into the client, so the local object must not be used after this line.
    auto client = std::make_shared<Accounts::CloudSaveClient>(std::move(hooks));
    std::shared_ptr<Accounts::ICloudSaveClient> asInterface = client;
    // The client is registered under its interface, which is how StartupCloudSync finds it later.
    // The returned DisposableService then lets the controller that asked for it dispose of it.
    ServiceLocator::GameServices::RegisterService<Accounts::ICloudSaveClient>(asInterface);
    return Services::DisposableService::Of("ICloudSaveClient", asInterface);
}

// The start-up cloud sync, with its failure notices, when a social login is active.
KVKit::Task<void> StartupCloudSync() {
    auto login = ServiceLocator::GameServices::GetService<Login::ISocialLoginProvider>();
    auto client = ServiceLocator::GameServices::GetService<Accounts::ICloudSaveClient>();
    // Three cases end the sync quietly: no login provider, nobody logged in, or no cloud-save
    // client. The null check on the provider comes before IsLoggedIn, and start-up goes on as
    // after a finished sync.
    if (!login || !login->IsLoggedIn() || !client) co_return;
    // The task is kept in a local variable, which lives in the coroutine's frame, so it stays
    // alive until the wait on the next line is over.
    auto synced = client->SyncAndDisplayErrors();
    co_await synced;
}

// The migration of the previous generation's save. Its device copy lies in the folder the setting
// "QUINTARA_LEGACY_SAVE_DIR" names; without the setting there is none.
std::shared_ptr<Initialization::IMigrationSteps> CreateMigration() {
    // Builds a coordinator whose links to the credits, the language, the consent and the popups
    // are hooks, so it needs no direct knowledge of those modules. It is called by the start-up
    // through SetMigrationSteps, not during Install.
    Migration::MigrationCoordinator::Hooks hooks;
    // A setting that is missing and one that is present but empty are treated alike: legacyFolder
    // keeps its default. Without the second check an empty string would be passed on as a folder
    // path.
    if (const auto folder = KVKit::KVSettings::Get(Migration::MigrationCoordinator::LegacyFolderSetting);
        folder && !folder->empty())
        hooks.legacyFolder = std::filesystem::path(*folder);
    hooks.credits = [] { return Economy::KVShop::Credits(); };
    hooks.setLanguage = [](const std::string& language) {
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
    };
    // The consent goes to the privacy module that exists at that moment; if there is none, the
    // call does nothing and the answer is not kept for later.
    hooks.setConsent = [](bool agree) {
        if (auto privacy = KVKit::KVApp::ModuleAs<KVKit::IPrivacyPolicy>(KVKit::KVApp::PrivacyPolicy))
            privacy->SetConsent(agree);
    };
    hooks.openConflictPopup = [](std::shared_ptr<Initialization::SolveSaveConflictSceneArguments> args) {
        Cloud::SolveSaveConflictGraphics::OpenPopup(std::move(args));
    };
    hooks.showCancelNotice = [](std::function<void()> closed) {
        Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::CloudSyncCancel, std::move(closed));
    };
    return std::make_shared<Migration::MigrationCoordinator>(std::move(hooks));
}

// Builds the functions with which ServicesController makes the game's services. The usual pattern
// is to create the object, register it with GameServices under its interface, and return a
// DisposableService that names it and tells the controller how to end it.
Services::ServicesController::ExternalCreators ServiceCreators() {
    Services::ServicesController::ExternalCreators creators;
    creators.crashReporter = [] {
        std::shared_ptr<Services::ICrashReporter> reporter = std::make_shared<CrashlyticsReporter>();
        ServiceLocator::GameServices::RegisterService<Services::ICrashReporter>(reporter);
        // The dispose function is deliberately an empty lambda: the reporter holds nothing that
        // has to be released. The services made through DisposableService::Of take the other
        // route.
        return Services::DisposableService{"ICrashReporter", reporter, [] {}};
    };
    creators.socialLoginProvider = [] {
        auto provider = std::make_shared<Login::SocialLoginProvider>();
        std::shared_ptr<Login::ISocialLoginProvider> asInterface = provider;
        // The registration comes before the login listening starts, so code that runs on a login
        // from then on can already look the provider up.
        ServiceLocator::GameServices::RegisterService<Login::ISocialLoginProvider>(asInterface);
        Accounts::AccountModules::ListenToLoginsUnlessAnonymous();
        return Services::DisposableService::Of("ISocialLoginProvider", provider);
    };
    creators.cloudSaveClient = [] { return CreateCloudSaveClient(); };
    creators.audioGameService = [] {
        // The service is built on the app's audio module, so KVApp must have its modules before
        // this creator runs.
        auto service = std::make_shared<Audio::AudioGameService>(Audio::KVAudio::FromApp(),
                                                                 Persistence::KVPlayerPrefs::SharedInstance(),
                                                                 Analytics::KVAnalytics::SharedInstance());
        std::shared_ptr<Audio::IAudioGameService> asInterface = service;
        ServiceLocator::GameServices::RegisterService<Audio::IAudioGameService>(asInterface);
        // Full-screen ads silence the game through it (no ad runs in this edition).
        ServiceLocator::GameServices::RegisterService<Economy::Ads::IAdAudio>(std::make_shared<Ads::AdAudio>());
        // The level screen's banner strip asks this platform's ad network, which draws none.
        ServiceLocator::GameServices::RegisterService<Platform::IBannerAds>(
            std::make_shared<Platform::Zandrel::LinuxAdNetwork>());
        return Services::DisposableService::Of("IAudioGameService", asInterface);
    };
    creators.vipService = [] {
        // The VIP credits live in the credit store; one it does not hold reads 0.
        return Economy::Vip::VipService::Register(
            {.getCredits =
                 [](const std::string& name) {
                     // The credit store is looked up on each read, not captured once. No store at
                     // all gives 0, the same answer as for an unknown credit, so callers can't
                     // tell the two apart.
                     auto credits = Economy::KVShop::Credits();
                     if (!credits) return 0;
                     // GetCreditValue signals an unknown name with out_of_range, which is turned
                     // into 0 here. Other exceptions are not caught and reach the caller.
                     try {
                         // The cast cuts the value down to the int that the VIP service works
                         // with.
                         return static_cast<int>(credits->GetCreditValue(name));
                     } catch (const std::out_of_range&) {
                         return 0;
                     }
                 },
             .setCredits =
                 [](const std::string& name, int value, const std::string& reason) {
                     // Without a credit store the new value is dropped, and a read afterwards
                     // still gives 0. The reason text is passed on with the change.
                     if (auto credits = Economy::KVShop::Credits()) credits->SetCredits(name, value, reason);
                 },
             .userProperties = Analytics::KVAnalytics::SharedInstance(),
             .analytics = Analytics::KVAnalytics::SharedInstance()});
    };
    creators.packVipOffer = [] { return Vip::VipScenes::RegisterPackVipOfferService(); };
    // The creator must return a task, but nothing here waits: the controller is created and
    // registered before the function returns, and FromResult wraps the finished service. The same
    // holds for currencyAnimation below.
    creators.bgmController = []() -> KVKit::Task<Services::DisposableService> {
        auto controller = Audio::BgmController::Instantiate();
        ServiceLocator::GameServices::RegisterService<Audio::IBgmController>(controller);
        return KVKit::Task<Services::DisposableService>::FromResult(
            Services::DisposableService::Of("IBgmController", controller));
    };
    creators.currencyAnimation = []() -> KVKit::Task<Services::DisposableService> {
        auto animation = Currency::CurrencyAnimation::Instantiate();
        ServiceLocator::GameServices::RegisterService<Currency::ICurrencyAnimation>(animation);
        return KVKit::Task<Services::DisposableService>::FromResult(
            Services::DisposableService::Of("ICurrencyAnimation", animation));
    };
    creators.disposeLocalization = [] { OstrelLocalization::UI::Localization::Dispose(); };
    // Scenes load with their bundles where the build ships one; a save restore lets go of them all.
    creators.sceneBundleSource = []() -> std::shared_ptr<SceneManagement::ISceneBundleSource> {
        // The returned source is typed as the interface in the lambda's signature, because the
        // creator expects that exact pointer type.
        return std::make_shared<Content::BundleSceneSource>();
    };
    creators.unloadAllBundles = [] { Content::BundleResources::UnloadAll(); };
    return creators;
}

}  // namespace

// Makes the archive from the game's save manager and fixtures, then attaches at most one handler
// to each of three events: restoring, restored and archive starting. It needs GameSaveManager and
// GameFixturesProvider, which the argument hook in Install sets.
std::shared_ptr<KVKit::IKVAppComponent> ModuleWiring::CreateSaveArchive(
    const KVArguments& a, const KVAppModuleFactories::SaveArchiveHandlers& handlers) {
    // The framework's own database travels in every archive beside the game's files.
    auto libraryPaths = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{Persistence::LibraryDatabase::Instance()->DBPath()});
    auto archive = Persistence::KVSaveArchiveFactory::Create(
        a.GameSaveManager, Persistence::FixtureManagerFactory::Create(a.GameFixturesProvider), std::move(libraryPaths));
    // A non-empty handler of the arguments' SaveArchiveEvents replaces the framework's own.
    const auto chosen = [](std::function<void()> replacement, const std::function<void()>& fallback) {
        // An empty std::function counts as false, so the fallback is taken both when the game has
        // no events object and when it leaves this one handler empty.
        return replacement ? replacement : fallback;
    };
    const auto& events = a.SaveArchiveEvents;
    // The choice is made for each event on its own. If the game supplies just a SaveRestored
    // handler, the framework's handlers stay for SaveRestoring and ArchiveStarting. If both
    // candidates are empty, h is empty too and nothing is subscribed, so the archive is never
    // given an empty function to call.
    if (auto h = chosen(events ? events->GetSaveRestoring() : nullptr, handlers.SaveRestoring))
        archive->SubscribeSaveRestoring(h);
    if (auto h = chosen(events ? events->GetSaveRestored() : nullptr, handlers.SaveRestored))
        archive->SubscribeSaveRestored(h);
    if (auto h = chosen(events ? events->GetArchiveStarting() : nullptr, handlers.ArchiveStarting))
        archive->SubscribeArchiveStarting(h);
    return archive;
}

// Makes a new adapter on each call. That is cheap and harmless, since the adapter has no state and
// the data lives in the serializer singleton.
std::shared_ptr<KVKit::IKVJsonStore> ModuleWiring::SerializerStore() { return std::make_shared<SerializerJsonStore>(); }

namespace {

// Both the early read and the real load take the path from here. If they named different files,
// the early read would be wasted.
std::filesystem::path LocalizationBundleFile() {
    return Engine::Application::PackagedContentPath("bundles") / ModuleWiring::kLocalizationBundle;
}

}  // namespace

// This is only a head start: it returns no result, and LoadLocalization opens the bundle itself
// and is the place where a failure shows.
void ModuleWiring::ReadLocalizationAhead() { Engine::AssetBundle::ReadAhead(LocalizationBundleFile()); }

// Opens the bundle, hands its text to Localization and reports the language. A bundle that can't
// be opened, or one without the expected entry, ends in a runtime_error; the loader set in Install
// catches it to mark the bundle as damaged.
void ModuleWiring::LoadLocalization() {
    const auto file = LocalizationBundleFile();
    std::string error;
    // On failure the reason is written to error, which the exception's message then includes with
    // the full path.
    auto bundle = Engine::AssetBundle::LoadFromFile(file, 0, &error);
    if (!bundle) throw std::runtime_error("Bundle " + file.string() + " failed: " + error);
    auto text = bundle->LoadAsset<Engine::TextAsset>(kLocalizationEntry);
    // Here the file could be opened but lacks the entry, so the message names the bundle and the
    // entry instead of a load error.
    if (!text) throw std::runtime_error(std::string("Bundle ") + kLocalizationBundle + " has no " + kLocalizationEntry);
    using OstrelLocalization::UI::Localization;
    // Init runs before the bundle is unloaded because the text it reads was loaded from that
    // bundle.
    Localization::Init(*text);
    bundle->Unload(false);
    // Only the current language's texts are decoded now; the others when the player picks one.
    const auto keys = Localization::Keys(Localization::CurrentLanguage());
    // A null key list is logged as 0 keys and doesn't stop the start-up.
    Engine::Debug::Log(std::string("[Localization] Loaded ") + kLocalizationEntry + " from " + kLocalizationBundle +
                       ": " + std::to_string(keys ? keys->size() : 0) + " keys, language " +
                       Localization::CurrentLanguage());
    // Sent last, so no language is reported when loading has failed above.
    Analytics::QuintaraAmplitudeAnalytics::GameLanguage::Send();
}

namespace {

// The start-up operations that reach the login, the shop and the analytics (nothing calls them in
// this edition).
Initialization::GameInitialization::ExternalOperations StartupOperations() {
    // The lambdas are only stored here. They look up the login module when called, so this
    // function can run in Install before any module exists.
    Initialization::GameInitialization::ExternalOperations operations;
    operations.IsLoggedIntoBackend = [] {
        auto login = KVKit::KVApp::ModuleAs<Accounts::IKVLogin>(KVKit::KVApp::Login);
        // With no login module the answer is false, the same as for a player who is not logged in.
        return login && login->IsLoggedInto(Accounts::Providers::Firebase);
    };
    operations.ListenToLogins = [] {
        if (auto login = KVKit::KVApp::ModuleAs<Accounts::IKVLogin>(KVKit::KVApp::Login))
            login->AddOnLogin(&Login::LoginWrapper::OnLogin);
    };
    operations.SendNotificationState = [] { Analytics::QuintaraAmplitudeAnalytics::NotificationState::Send(); };
    operations.RestorePurchases = [] { return Economy::QuintaraShop::RestorePurchases(); };
    operations.SendStartUserProperties = [] {
        using namespace Analytics::QuintaraAmplitudeAnalytics;
        Experiment::Send();
        CreationDate::Send();
        DaysSinceCreation::Send();
        DaysPlayed::Send();
        CumulativePurchases::Send();
    };
    return operations;
}

}  // namespace

// Hands over the game's side of the framework and the start-up; BootScene::Register calls it. It
// mainly stores functions and registers scenes, so the modules and services are made later. A hook
// added here should look up modules and services inside its body, because they do not exist yet
// while Install runs.
void ModuleWiring::Install() {
    KVKit::KVApp::SetModuleFactories(ModuleFactories());
    Accounts::AccountModules::ConnectInfoSetter([](const std::string& name, const std::string& value) {
        Analytics::KVAnalytics::SharedInstance()->SetUserProperty(name, value);
    });
    // The first hook fills in arguments that module factories read later: the save manager goes to
    // the save archive, the fixtures provider to the archive and RunFixtures, the audio config to
    // the audio analytics handler. A factory that needs another game object depends on its being
    // set here. The second hook sets up the shop with the app's lifecycle manager.
    KVKit::KVInitialization::SetGameHooks(
        [](KVArguments& arguments) {
            arguments.GameSaveManager = std::make_shared<Initialization::GameSaveInformation>();
            arguments.GameFixturesProvider = std::make_shared<Persistence::DataMigrationMethods>();
            arguments.PlayerAudioConfigProvider =
                std::make_shared<Audio::AudioGameProvider>(Persistence::KVPlayerPrefs::SharedInstance());
        },
        [](KVKit::KVAppLifecycleManager& manager) { Economy::KVShop::Initialize(manager); });
    Initialization::GameInitialization::SetServiceCreators(ServiceCreators());
    auto content = std::make_shared<ContentStartup>();
    // The start-up gets the content steps as a shared pointer, while the localization loader below
    // holds a weak one to the same object. The loader can thus report to the steps without keeping
    // them alive.
    Initialization::GameInitialization::SetContentSteps(content);
    // Texts that cannot be loaded are damaged content: the start-up then shows the damaged-files screen.
    Initialization::GameInitialization::SetLocalizationLoader([weak = std::weak_ptr<ContentStartup>(content)] {
        try {
            LoadLocalization();
        } catch (...) {
            // The bundle is reported before the exception goes on, so the content steps already
            // know which one is damaged when the start-up handles the failure. If the steps are
            // gone, the report is skipped.
            if (auto steps = weak.lock()) steps->ReportDamagedBundle(kLocalizationBundle);
            // Rethrowing keeps the original exception. Swallowing it would let the start-up go on
            // as if the texts were there.
            throw;
        }
    });
    Initialization::GameInitializationGraphics::LocalizedText =
        [](const std::string& key, const std::vector<std::string>& args) -> std::optional<std::string> {
        using OstrelLocalization::UI::Localization;
        // The start-up screen can ask for texts before they are loaded. It then gets nullopt,
        // which tells it that there is no translation yet, as opposed to an empty text.
        if (!Localization::IsInit()) return std::nullopt;
        return Localization::GetAndFormat(key, args);
    };
    Initialization::GameInitialization::SetStartingSoftCurrency([] { Economy::StartingSoftCurrency::Apply(); });
    Initialization::GameInitialization::SetCloudSync(&StartupCloudSync);
    Initialization::GameInitialization::SetMigrationSteps(&CreateMigration);
    // This platform's marketing SDK, which the rewarded ads report to, started with each start-up.
    Initialization::GameInitialization::SetMarketingSdkStart([] {
        auto sdk = std::make_shared<Platform::LinuxMarketingSdk>();
        // The SDK is registered before it is started, so code that runs during or after the start
        // can already find it in GameServices.
        ServiceLocator::GameServices::RegisterService<Platform::IMarketingSdk>(sdk);
        sdk->Start();
    });
    // The user properties that follow the campaigns' counters: the crowns and the finished levels.
    const auto campaignUserProperties = [] {
        Analytics::QuintaraAmplitudeAnalytics::CrownNumber::Send(Campaign::CampaignLib::GetCurrentCrowns());
        Analytics::QuintaraAmplitudeAnalytics::TotalLevelsFinished::Send();
    };
    // Both kinds of campaign share one lambda, so a change in either sends the crowns and the
    // finished levels together. The daily hook also receives its progression, but ignores it
    // because the values sent do not come from that object.
    Campaign::MapCampaignProgression::SetUserPropertiesHook(campaignUserProperties);
    Campaign::DailyCampaignProgression::SetUserPropertiesHook(
        [campaignUserProperties](const Campaign::DailyCampaignProgression&) { campaignUserProperties(); });
    Initialization::GameInitialization::SetExternalOperations(StartupOperations());
    Popups::PopupScenes::RegisterScenes();
    Settings::SettingsScenes::RegisterScenes();
    Cloud::CloudPopupScenes::RegisterScenes();
    Rating::RatingScene::RegisterScenes();
    Tutorial::PagedPopupScenes::RegisterScenes();
    Shop::ShopPopupScenes::RegisterScenes();
    // Only the factory is registered here; the listener itself is made when SwrveClient calls it.
    Analytics::SwrveClient::AddListenerFactory(&Engagement::VipLifetimeOfferSwrveEventListener::Create);
    Map::MapScenes::RegisterScenes();
    Special::MapSpecialScene::RegisterScenes();
    Surprise::SurpriseLevelScenes::RegisterScenes();
    Erase::EraseScenes::RegisterScenes();
    LevelSelect::LevelSelectScene::RegisterScenes();
    BuyPack::BuyPackPopupScene::RegisterScenes();
    Vip::VipScenes::RegisterScenes();
    // The VIP popup's legal links open the pages of the framework's privacy module.
    Vip::VipPopupGraphics::SetLegalPages(
        [] {
            // The module is looked up when the player opens the link, because it doesn't exist yet
            // during Install. Without it the link does nothing.
            if (auto privacy = KVKit::KVApp::ModuleAs<KVKit::IPrivacyPolicy>(KVKit::KVApp::PrivacyPolicy))
                privacy->OpenPrivacyPolicy();
        },
        [] {
            if (auto privacy = KVKit::KVApp::ModuleAs<KVKit::IPrivacyPolicy>(KVKit::KVApp::PrivacyPolicy))
                privacy->OpenTermsOfService();
        });
    // Reached only once a survey controller is registered, which start-up does not do.
    Survey::SurveyScenes::RegisterScenes();
    // Reached only through the daily campaign, which start-up does not register.
    Daily::DailyCalendarScenes::RegisterScenes();
    // Reached by no entry of the running game (no landing step, no menu button opens it).
    News::NewsScenes::RegisterScenes();
    // The local notification system, made only when a developer panel asks for it; this platform
    // shows no notifications, and the switch is off until the player turns it on.
    KVKit::KVNotificationSystem::Configure({KVKit::KVNotificationSystem::PlatformPlugin(),
                                            ModuleWiring::SerializerStore(), Analytics::KVAnalytics::SharedInstance(),
                                            false});
    Tutorial::TutorialTemplates::RegisterTemplates();
    // The row operations that take no database (a level's progress and save state, powerups)
    // use the game database the start-up registers.
    Persistence::DatabaseUtils::SetDatabaseLocator(
        [] { return ServiceLocator::GameServices::GetService<Persistence::IDatabase>(); });
}

}  // namespace Quintara

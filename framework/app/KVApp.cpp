/*
 * Runs the start-up of the framework as a chain of steps, each handing on to the next: Initialize,
 * Begin, the wait for the backend check, InitializeKV, InitializeModules and FinishInitialization,
 * which opens the first scene. The chain leaves the caller's stack at the waits, so arguments and
 * callbacks are carried by value across them. Modules are built once and kept in static slots,
 * while the lifecycle manager initialises and stops them in the order they were registered here.
 * Shutdown and LaunchApp form the restart path and leave the slots filled. Failing factories are
 * logged and start-up goes on.
 */
#include "framework/app/KVApp.h"

#include "engine/core/Application.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "framework/app/KVFirebase.h"
#include "framework/app/KVPlaceholderModule.h"
#include "framework/async/MainLoopDispatcher.h"
#include "framework/async/MainLoopQueue.h"
#include "framework/log/KVDebug.h"
#include "framework/log/LogManagement.h"
#include "framework/pool/KVInstanceManager.h"
#include "framework/remoteconfig/KVRemoteConfig.h"
#include "framework/time/KVTimer.h"
#include "framework/time/TimeSpanText.h"
#include "framework/ui/KVLoadingScreenManager.h"
#include "framework/ui/KVScreenResizeWatcher.h"
#include "framework/util/Extensions.h"

namespace KVKit {
namespace {

constexpr const char* Source = "KVApp";

// The elapsed time in the 100-nanosecond ticks of the time-span text.
long long Ticks(std::chrono::steady_clock::duration elapsed) {
    // The cast truncates to whole ticks: 1.5 seconds gives 15,000,000.
    return std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(elapsed).count();
}

// Builds one module with its factory; an absent factory, or one that fails or returns nothing,
// gives a placeholder so that start-up goes on with the rest.
std::shared_ptr<IKVAppComponent> Build(const char* name,
                                       const std::function<std::shared_ptr<IKVAppComponent>()>& create) {
    // An absent factory goes quietly to the placeholder, while a null result or a std::exception
    // is logged first. Either way the result is non-null, so callers can register it without a
    // check.
    if (create) {
        try {
            if (auto module = create()) return module;
            LogManagement::LogError(Source,
                                    std::string("[KVApp] Module ") + name + " was not created; using a placeholder");
        } catch (const std::exception& e) {
            LogManagement::LogError(Source, std::string("[KVApp] Module ") + name +
                                                " failed to be created: " + e.what() + "; using a placeholder");
        }
    }
    return std::make_shared<KVPlaceholderModule>(name);
}

// A service that is not a life-cycle module: none when its factory is absent or fails.
template <class T>
std::shared_ptr<T> BuildPlain(const char* name, const std::function<std::shared_ptr<T>(const KVArguments&)>& create,
                              const KVArguments& arguments) {
    // Unlike Build there is no placeholder, so users of these services must test for null. A
    // factory that itself returns null is passed on without a log.
    if (!create) return nullptr;
    try {
        return create(arguments);
    } catch (const std::exception& e) {
        LogManagement::LogError(Source, std::string("[KVApp] ") + name + " failed to be created: " + e.what());
    }
    return nullptr;
}

}  // namespace

void KVApp::StaticSetUp() {
    // This runs on each Initialize call, even one that is then rejected, so both objects are
    // created only when missing.
    KVAppLifecycleManager::CreateIfMissing();
    KVScreenResizeWatcher::CreateIfMissing();
}

std::string KVApp::LOCAL_SAVE_FILE_PATH() {
    // The trailing slash stays in the returned text, so a file name can be appended directly.
    return (Engine::Application::PersistentDataPath() / "LocalSaves/").string();
}

void KVApp::ReportProgress(float progress) { InitializationProgressEvent.Invoke(progress); }

void KVApp::Initialize(const KVArguments& arguments, std::string_view splashLoadingScreen,
                       std::function<void()> gameCallback,
                       std::function<void(KVAppLifecycleManager&)> customModulesCreation) {
    StaticSetUp();
    ReportProgress(START_PROGRESS);
    // The flag is raised only at the end of InitializeModules and cleared by Shutdown, which is
    // what lets a restart through here. The start progress above has already been sent, so a
    // rejected call still reports 0.
    if (isInitialized_) {
        LogManagement::LogError("", KVAPP_INITIALIZATION_ERROR);
        return;
    }
    // After a restore the objects of the last run are destroyed at the end of the frame; the new
    // run starts once they are gone, so that it gets its own main-loop queue.
    if (MainLoopQueue::HasInstance() && MainLoopQueue::Instance().gameObject()->IsDestroyRequested()) {
        // The text behind the string_view may be gone by the time the routine resumes, so it is
        // copied into a std::string here.
        KVAppLifecycleManager::CreateIfMissing().StartRoutine(BeginAfterLastRun(
            arguments, std::string(splashLoadingScreen), std::move(gameCallback), std::move(customModulesCreation)));
        return;
    }
    Begin(arguments, splashLoadingScreen, std::move(gameCallback), std::move(customModulesCreation));
}

// The parameters are taken by value because a coroutine keeps them in its own frame; references
// would dangle once Initialize has returned.
Engine::Routine KVApp::BeginAfterLastRun(KVArguments arguments, std::string splashLoadingScreen,
                                         std::function<void()> gameCallback,
                                         std::function<void(KVAppLifecycleManager&)> customModulesCreation) {
    co_await Engine::WaitWhile([] { return MainLoopQueue::HasInstance(); });
    Begin(arguments, splashLoadingScreen, std::move(gameCallback), std::move(customModulesCreation));
}

void KVApp::Begin(const KVArguments& arguments, std::string_view splashLoadingScreen,
                  std::function<void()> gameCallback,
                  std::function<void(KVAppLifecycleManager&)> customModulesCreation) {
    // The clock starts here and not in Initialize, so time spent waiting for the last run's
    // objects to go is not counted.
    startLoadingTime_ = std::chrono::steady_clock::now();
    MainLoopQueue::Init();
    if (!splashLoadingScreen.empty()) KVLoadingScreenManager::WaitScreen(0.0f, splashLoadingScreen);
    WaitForFirebaseAndInitializeKV(arguments, std::move(gameCallback), std::move(customModulesCreation));
}

void KVApp::WaitForFirebaseAndInitializeKV(KVArguments arguments, std::function<void()> gameCallback,
                                           std::function<void(KVAppLifecycleManager&)> customModulesCreation) {
    // The check must be started before the wait below, which polls its two outcomes and continues
    // on whichever comes first. The continuation owns the arguments and callbacks, since this
    // method returns before it runs.
    KVFirebase::CheckFirebaseDependencies();
    ReportProgress(FIREBASE_DEPENDENCIES_CHECKED_PROGRESS);
    // A failed check is logged by the check itself; start-up goes on without the backend rather
    // than holding the splash screen for ever.
    KVTimer::RunWhenCondition(
        [] { return KVFirebase::FirebaseDependenciesResolved() || KVFirebase::FirebaseDependenciesFailed(); },
        [arguments = std::move(arguments), gameCallback = std::move(gameCallback),
         customModulesCreation = std::move(customModulesCreation)] {
            if (!KVFirebase::FirebaseDependenciesResolved())
                LogManagement::LogError(Source, "[KVApp] Backend dependencies unavailable; starting without them");
            ReportProgress(FIREBASE_INITIALIZED_PROGRESS);
            InitializeKV(arguments, gameCallback, customModulesCreation);
        });
}

void KVApp::InitializeKV(const KVArguments& arguments, std::function<void()> gameCallback,
                         const std::function<void(KVAppLifecycleManager&)>& customModulesCreation) {
    // Shutdown removes the handler, so every run registers it again, ahead of the fixtures and
    // module creation.
    KVDebug::RegisterLogHandler();
    // Fixtures run before CreateModules, so data they change is already in its new form when the
    // module factories run. A std::exception from them is logged and does not stop start-up.
    if (factories_.RunFixtures) {
        try {
            factories_.RunFixtures(arguments);
        } catch (const std::exception& e) {
            LogManagement::LogError(Source, std::string("[KVApp] Fixtures failed: ") + e.what());
        }
    }
    ReportProgress(MIGRATION_SCRIPTS_RAN_PROGRESS);
    // Read before the modules are created but reported only afterwards. It stays empty when the
    // factory is absent or throws, and then neither the log line nor the user property is written.
    std::string creationDate;
    if (factories_.CreationDate) {
        try {
            creationDate = factories_.CreationDate();
        } catch (const std::exception& e) {
            LogManagement::LogError(Source, std::string("[KVApp] Creation date unavailable: ") + e.what());
        }
    }
    CreateModules(arguments, customModulesCreation);
    ReportProgress(MODULES_CREATED_PROGRESS);
    if (!creationDate.empty()) {
        LogManagement::Log(Source, "Creation date: " + creationDate, LogLevel::Verbose);
        if (factories_.UserProperties) factories_.UserProperties->SetUserProperty("creation_date", creationDate);
    }
    KVAppLifecycleManager::CreateIfMissing().StartRoutine(InitializeModules(arguments, std::move(gameCallback)));
}

void KVApp::CreateModules(const KVArguments& arguments,
                          const std::function<void(KVAppLifecycleManager&)>& customModulesCreation) {
    // Shutdown does not clear this flag, so a run after Reset keeps the module objects in their
    // slots and does not call customModulesCreation again.
    if (modulesCreated_) return;
    auto& manager = KVAppLifecycleManager::CreateIfMissing();
    const auto& f = factories_;
    // Turns a factory that takes the arguments into the parameterless one Build expects. An absent
    // factory must stay empty: wrapped in a lambda it would throw when called and be logged as a
    // failure. The captured references hold because Build calls the result before it returns.
    auto bind = [&](const KVAppModuleFactories::Create& create) -> std::function<std::shared_ptr<IKVAppComponent>()> {
        if (!create) return nullptr;
        return [&create, &arguments] { return create(arguments); };
    };
    // The slot is filled before the next factory runs, so a later factory can find earlier modules
    // through KVApp. The order of these calls is also the initialisation order, and its reverse is
    // the shutdown order, so moving a line changes both.
    auto add = [&](std::shared_ptr<IKVAppComponent>& slot, const char* name,
                   const KVAppModuleFactories::Create& create) {
        slot = Build(name, bind(create));
        manager.RegisterModule(slot);
    };

    add(DLC, "DLCManager", f.DLC);
    add(PrivacyPolicy, "PrivacyPolicy", f.PrivacyPolicy);
    // Built directly, with no factory or placeholder. The typed pointer is kept beside the
    // manager's registration so that RemoteConfig and RemoteConfigHandler need no cast.
    remoteConfigHandler_ = std::make_shared<KVRemoteConfig>(f.UserProperties);
    manager.RegisterModule(remoteConfigHandler_);
    add(Session, "Session", f.Session);
    add(AudioAnalyticsHandler, "AudioAnalyticsHandler", f.AudioAnalyticsHandler);
    add(Auth, "KVAuth", f.Auth);
    CloudStorage = BuildPlain("CloudStorage", f.CloudStorage, arguments);

    // Lets the save archive stop the app, relaunch it and persist its state without depending on
    // KVApp. The lambdas capture nothing, so they may be kept and called long after this method
    // returns. They are matched to the handler fields by position.
    const KVAppModuleFactories::SaveArchiveHandlers handlers{[] { Shutdown(); }, [] { LaunchApp(); },
                                                             [] { ForcePersist(); }};
    SaveArchive = Build("KVSaveArchive", f.SaveArchive ? std::function<std::shared_ptr<IKVAppComponent>()>(
                                                             [&] { return f.SaveArchive(arguments, handlers); })
                                                       : nullptr);
    manager.RegisterModule(SaveArchive);
    add(LocalSave, "KVLocalSave", f.LocalSave);
    CloudSave = BuildPlain("CloudSave", f.CloudSave, arguments);
    add(Audio, "KVAudio", f.Audio);
    add(Clocks, "KVRealWorldClocks", f.RealWorldClocks);
    add(Social, "KVSocial", f.Social);
    add(Login, "KVLogin", f.Login);
    add(Rating, "Rating", f.Rating);

    // Custom modules register last, so they start after the framework's own modules and are shut
    // down before them.
    if (customModulesCreation) customModulesCreation(manager);
    modulesCreated_ = true;
    if (!MainLoopDispatcher::Exists()) CreatePersistentBehaviour<MainLoopDispatcher>();
}

Engine::Routine KVApp::InitializeModules(KVArguments arguments, std::function<void()> gameCallback) {
    auto& manager = KVAppLifecycleManager::CreateIfMissing();
    // The manager logs each module's outcome and goes on past one that fails or stays unready.
    const int token = manager.ModuleProgressEvent.Subscribe([](float p) {
        LogManagement::Log(Source,
                           "Module initialization progress: " + std::to_string(static_cast<int>(p * 100.0f)) + "%",
                           LogLevel::Verbose);
        // Maps the manager's 0 to 1 onto the 0.2 to 0.9 part of the whole: p = 0.5 gives 0.2 + 0.7
        // * 0.5 = 0.55.
        ReportProgress(MODULES_CREATED_PROGRESS + (MODULES_LOADED_PROGRESS - MODULES_CREATED_PROGRESS) * p);
    });
    co_await manager.InitializeModules();
    manager.ModuleProgressEvent.Unsubscribe(token);
    ReportProgress(FINISH_INITIALIZATION_PROGRESS);
    // Set before FinishInitialization, so the game callback already sees IsInitialized as true;
    // handlers of the final progress report above still see false.
    isInitialized_ = true;
    FinishInitialization(arguments, gameCallback);
}

void KVApp::FinishInitialization(const KVArguments& arguments, const std::function<void()>& gameCallback) {
    bool debugTools = false;
    // BuildConfig::Get throws when it finds no resource or more than one. That only costs the
    // debug tools here, as the flag keeps its false default.
    try {
        debugTools = BuildConfig::Get().debugTools;
    } catch (const std::exception& e) {
        LogManagement::LogWarning(Source, std::string("[KVApp] No build configuration: ") + e.what());
    }
    if (debugTools && factories_.DebugTools) factories_.DebugTools(InstanceManager());
    LogManagement::LogColor(Source, "[KVApp] initialization time = " + TimeSpanText(Ticks(GetInitializationTime())),
                            "#31ce3e", LogLevel::Verbose);
    if (factories_.LogInstall) {
        try {
            // The time is measured afresh, so the value handed over is slightly later than the one
            // just logged.
            factories_.LogInstall(GetInitializationTime());
        } catch (const std::exception& e) {
            LogManagement::LogError(Source, std::string("[KVApp] Install event failed: ") + e.what());
        }
    }
    if (gameCallback) gameCallback();
    LoadFirstScene(arguments.GameFirstScene);
}

void KVApp::LoadFirstScene(const std::string& path) {
    const KVBuildScene* scene = nullptr;
    if (path.empty()) {
        // Index 0 is the bootstrap scene, so the default needs at least two entries; with one
        // entry the error below is logged instead.
        if (buildScenes_.size() > 1) scene = &buildScenes_[1];
    } else {
        // The loop does not stop at a match, so if two entries share a path the later one is used.
        for (const auto& entry : buildScenes_)
            if (entry.Path == path) scene = &entry;
    }
    if (!scene) {
        LogManagement::LogError(Source, "[KVApp] No scene in the build list for the first scene \"" + path + "\"");
        return;
    }
    KVLoadingScreenManager::LoadScene(scene->BundleName, scene->SceneName, {}, 0.0f);
}

std::chrono::steady_clock::duration KVApp::GetInitializationTime() {
    // The start point is kept after start-up, so the result keeps growing with each later call.
    return std::chrono::steady_clock::now() - startLoadingTime_;
}

void KVApp::Reset() {
    Shutdown();
    LaunchApp();
}

void KVApp::Shutdown() {
    // Modules stop first, while the instance manager and the log handler are still there for them.
    // Without a lifecycle manager there are no modules to stop, but the remaining steps still run.
    if (auto* manager = KVAppLifecycleManager::Current()) manager->ShutdownModules();
    isInitialized_ = false;
    KVInstanceManager::Instance().Shutdown();
    KVDebug::UnregisterLogHandler();
}

void KVApp::LaunchApp() {
    // The pools are loaded again before the scene is requested, and this happens even when the
    // scene list is empty.
    KVInstanceManager::Instance().Initialize();
    if (buildScenes_.empty()) {
        LogManagement::LogError(Source, "[KVApp] The build list has no bootstrap scene");
        return;
    }
    Engine::SceneManager::LoadSceneAsync(buildScenes_[0].BundleName, buildScenes_[0].SceneName,
                                         Engine::LoadSceneMode::Single);
}

void KVApp::ForcePersist() {
    if (auto* manager = KVAppLifecycleManager::Current()) manager->ForcePersist();
}

void KVApp::ForceScreenResizeEvent() {
    // Only raises a flag on the watcher; the resize event is not invoked here.
    if (auto* watcher = KVScreenResizeWatcher::Current()) watcher->ForceScreenResize = true;
}

void KVApp::OnScreenSizeChanged() { ScreenSizeChangedEvent.Invoke(); }

void KVApp::ShowSplashScreen(std::string_view templateName) { KVLoadingScreenManager::WaitScreen(0.0f, templateName); }

void KVApp::CreatePushNotifications(const std::shared_ptr<IKVAppComponent>& auth) {
    const auto& create = factories_.PushNotifications;
    // Each call builds and registers a new module, and the slot keeps the latest one. A null
    // factory is passed on as null so that Build uses its placeholder.
    PushNotifications =
        Build("KVPushNotifications",
              create ? std::function<std::shared_ptr<IKVAppComponent>()>([&] { return create(auth); }) : nullptr);
    KVAppLifecycleManager::CreateIfMissing().RegisterModule(PushNotifications);
}

// CreateModules reads the module factories once, so replacing them later does not rebuild existing
// modules. The other hooks, such as RunFixtures and LogInstall, are looked up on each run.
void KVApp::SetModuleFactories(KVAppModuleFactories factories) { factories_ = std::move(factories); }

void KVApp::SetBuildScenes(std::vector<KVBuildScene> scenes) { buildScenes_ = std::move(scenes); }

IInstanceManager& KVApp::InstanceManager() { return KVInstanceManager::Instance(); }

// Null until the lifecycle manager exists, as is EngineEventProxy; the same object serves both
// roles.
Engine::Behaviour* KVApp::RoutineHost() { return KVAppLifecycleManager::Current(); }

IEngineEventProxy* KVApp::EngineEventProxy() { return KVAppLifecycleManager::Current(); }

// Null before CreateModules; it stays set through Shutdown.
IRemoteConfig* KVApp::RemoteConfig() { return remoteConfigHandler_.get(); }

// Drops KVApp's own references without calling Shutdown on the modules, so a test that needs them
// stopped must do that first.
void KVApp::ResetForTesting() {
    KVDebug::UnregisterLogHandler();
    isInitialized_ = false;
    modulesCreated_ = false;
    remoteConfigHandler_.reset();
    factories_ = {};
    buildScenes_.clear();
    for (auto* slot : {&DLC, &PrivacyPolicy, &Session, &AudioAnalyticsHandler, &Auth, &SaveArchive, &LocalSave, &Audio,
                       &Clocks, &Social, &Login, &Rating, &PushNotifications})
        slot->reset();
    CloudStorage.reset();
    CloudSave.reset();
    ScreenSizeChangedEvent = {};
    InitializationProgressEvent = {};
}

}  // namespace KVKit

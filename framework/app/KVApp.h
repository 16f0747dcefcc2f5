#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "framework/app/IEngineEventProxy.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/app/KVAppModuleFactories.h"
#include "framework/app/KVArguments.h"
#include "framework/errors/ExceptionText.h"
#include "framework/pool/IInstanceManager.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "framework/util/Event.h"

// The cloud storage and the cloud-save services belong to the accounts folder above the framework;
// KVApp only holds them.
namespace Quintara::Accounts {
class ICloudStorage;
class ICloudSaveServices;
}  // namespace Quintara::Accounts

namespace KVKit {

class KVAppLifecycleManager;
class KVRemoteConfig;
class KVScreenResizeWatcher;

// One entry of the build's scene list: the path the game names it by, and where it is registered.
struct KVBuildScene {
    std::string Path;
    std::string BundleName;
    std::string SceneName;
};

// The framework's static facade: starts KVKit (dependency check, fixtures, modules created in a
// fixed order and initialised one at a time, then the game's first scene), restarts it after a
// save restore, and locates its modules for the rest of the process. Main thread only.
class KVApp {
public:
    static constexpr const char* KVAPP_INITIALIZATION_ERROR =
        "[KVApp] Already initialized. Should not initialize again!";
    static constexpr const char* INSTALL_DATE_PLAYER_PREFS = "kv_creation_date";
    static constexpr float START_PROGRESS = 0.0f;
    static constexpr float FIREBASE_DEPENDENCIES_CHECKED_PROGRESS = 0.05f;
    static constexpr float FIREBASE_INITIALIZED_PROGRESS = 0.1f;
    static constexpr float MIGRATION_SCRIPTS_RAN_PROGRESS = 0.15f;
    static constexpr float MODULES_CREATED_PROGRESS = 0.2f;
    static constexpr float MODULES_LOADED_PROGRESS = 0.9f;
    static constexpr float FINISH_INITIALIZATION_PROGRESS = 1.0f;

    // Starts the framework and returns; start-up goes on in frame routines on the lifecycle
    // manager. splashLoadingScreen names a loading-screen template (empty: none). gameCallback
    // runs just before the first scene loads; customModulesCreation may register further modules
    // after the framework's own. A call while initialised only logs KVAPP_INITIALIZATION_ERROR.
    static void Initialize(const KVArguments& arguments, std::string_view splashLoadingScreen = {},
                           std::function<void()> gameCallback = nullptr,
                           std::function<void(KVAppLifecycleManager&)> customModulesCreation = nullptr);
    // Shutdown, then LaunchApp.
    static void Reset();
    // Shuts every module down (reverse order), clears IsInitialized and the instance manager.
    static void Shutdown();
    // Reloads the instance manager's pools and opens the bootstrap scene (build index 0).
    static void LaunchApp();
    static void ForcePersist();
    static void ForceScreenResizeEvent();
    static void OnScreenSizeChanged();
    static void ShowSplashScreen(std::string_view templateName);
    // Builds the push-token module over `auth` with its factory (a placeholder without one) and
    // registers it as a module. Nothing calls it in this edition, so there is no push module.
    static void CreatePushNotifications(const std::shared_ptr<IKVAppComponent>& auth);

    // A new object named after T, kept across scene loads, with a T on it.
    template <class T>
    static T& CreatePersistentBehaviour() {
        auto* object = Engine::GameObject::Create(ExceptionText::ShortTypeName(typeid(T)));
        Engine::DontDestroyOnLoad(object);
        return *object->template AddComponent<T>();
    }

    // How the modules of other subsystems are built; set before Initialize.
    static void SetModuleFactories(KVAppModuleFactories factories);
    // The build's scene list: index 0 is the bootstrap scene, index 1 the scene opened when no
    // first-scene path is given.
    static void SetBuildScenes(std::vector<KVBuildScene> scenes);

    static bool IsInitialized() { return isInitialized_; }
    // Monotonic time from the start of the last Initialize to now.
    static std::chrono::steady_clock::duration GetInitializationTime();
    static std::string LOCAL_SAVE_FILE_PATH();

    static IInstanceManager& InstanceManager();
    static Engine::Behaviour* RoutineHost();
    static IEngineEventProxy* EngineEventProxy();
    static IRemoteConfig* RemoteConfig();
    static KVRemoteConfig* RemoteConfigHandler() { return remoteConfigHandler_.get(); }

    // A registered module through the interface of its subsystem, or null when the module does
    // not implement it (the generic KVPlaceholderModule implements none).
    template <class I>
    static std::shared_ptr<I> ModuleAs(const std::shared_ptr<IKVAppComponent>& module) {
        return std::dynamic_pointer_cast<I>(module);
    }

    // The registered modules, null before module creation.
    static inline std::shared_ptr<IKVAppComponent> DLC;
    static inline std::shared_ptr<IKVAppComponent> PrivacyPolicy;
    static inline std::shared_ptr<IKVAppComponent> Session;
    static inline std::shared_ptr<IKVAppComponent> AudioAnalyticsHandler;
    static inline std::shared_ptr<IKVAppComponent> Auth;
    static inline std::shared_ptr<IKVAppComponent> SaveArchive;
    static inline std::shared_ptr<IKVAppComponent> LocalSave;
    static inline std::shared_ptr<IKVAppComponent> Audio;
    static inline std::shared_ptr<IKVAppComponent> Clocks;
    static inline std::shared_ptr<IKVAppComponent> Social;
    static inline std::shared_ptr<IKVAppComponent> Login;
    static inline std::shared_ptr<IKVAppComponent> Rating;
    // Null unless CreatePushNotifications ran.
    static inline std::shared_ptr<IKVAppComponent> PushNotifications;
    // Built with the modules but not life-cycle modules; null when their factories are absent or fail.
    static inline std::shared_ptr<Quintara::Accounts::ICloudStorage> CloudStorage;
    static inline std::shared_ptr<Quintara::Accounts::ICloudSaveServices> CloudSave;

    static inline Event<> ScreenSizeChangedEvent;
    static inline Event<float> InitializationProgressEvent;

    // Forgets every run (tests): modules, flags, factories, build scenes and event handlers.
    static void ResetForTesting();

private:
    static Engine::Routine BeginAfterLastRun(KVArguments arguments, std::string splashLoadingScreen,
                                             std::function<void()> gameCallback,
                                             std::function<void(KVAppLifecycleManager&)> customModulesCreation);
    static void Begin(const KVArguments& arguments, std::string_view splashLoadingScreen,
                      std::function<void()> gameCallback,
                      std::function<void(KVAppLifecycleManager&)> customModulesCreation);
    static void WaitForFirebaseAndInitializeKV(KVArguments arguments, std::function<void()> gameCallback,
                                               std::function<void(KVAppLifecycleManager&)> customModulesCreation);
    static void InitializeKV(const KVArguments& arguments, std::function<void()> gameCallback,
                             const std::function<void(KVAppLifecycleManager&)>& customModulesCreation);
    static void CreateModules(const KVArguments& arguments,
                              const std::function<void(KVAppLifecycleManager&)>& customModulesCreation);
    static Engine::Routine InitializeModules(KVArguments arguments, std::function<void()> gameCallback);
    static void FinishInitialization(const KVArguments& arguments, const std::function<void()>& gameCallback);
    static void LoadFirstScene(const std::string& path);
    static void ReportProgress(float progress);
    static void StaticSetUp();

    static inline bool isInitialized_ = false;
    static inline bool modulesCreated_ = false;
    static inline std::chrono::steady_clock::time_point startLoadingTime_{};
    static inline std::shared_ptr<KVRemoteConfig> remoteConfigHandler_;
    static inline KVAppModuleFactories factories_;
    static inline std::vector<KVBuildScene> buildScenes_;
};

}  // namespace KVKit

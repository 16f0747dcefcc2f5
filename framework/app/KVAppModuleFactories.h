#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "framework/analytics/IUserPropertyManager.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/app/KVArguments.h"
#include "framework/pool/IInstanceManager.h"

namespace Quintara::Accounts {
class ICloudStorage;
class ICloudSaveServices;
}  // namespace Quintara::Accounts

namespace KVKit {

// How KVApp builds the modules that belong to other subsystems. The folders that own them sit
// above the framework, so the game (its bootstrap or main) hands these in before start-up; each
// returns the module as an IKVAppComponent that also implements its subsystem's interface (read
// back with KVApp::ModuleAs<I>). A step left empty, or one that fails or returns nothing, gets a
// generic placeholder (KVPlaceholderModule) that initialises at once and does nothing else.
struct KVAppModuleFactories {
    using Create = std::function<std::shared_ptr<IKVAppComponent>(const KVArguments&)>;

    // The framework's default reactions to the save archive's events; the save-archive step
    // subscribes them (unless the arguments' SaveArchiveEvents name others).
    struct SaveArchiveHandlers {
        std::function<void()> SaveRestoring;    // KVApp::Shutdown
        std::function<void()> SaveRestored;     // KVApp::LaunchApp
        std::function<void()> ArchiveStarting;  // KVApp::ForcePersist
    };

    // In module order; the remote configuration (3rd) is the framework's own.
    Create DLC;
    Create PrivacyPolicy;
    Create Session;
    Create AudioAnalyticsHandler;
    Create Auth;
    // Right after the authentication module: the cloud storage over it (not a life-cycle module).
    std::function<std::shared_ptr<Quintara::Accounts::ICloudStorage>(const KVArguments&)> CloudStorage;
    std::function<std::shared_ptr<IKVAppComponent>(const KVArguments&, const SaveArchiveHandlers&)> SaveArchive;
    Create LocalSave;
    // After the local-save module: the cloud-save services over the cloud storage and the save
    // archive (not a life-cycle module).
    std::function<std::shared_ptr<Quintara::Accounts::ICloudSaveServices>(const KVArguments&)> CloudSave;
    Create Audio;
    Create RealWorldClocks;
    Create Social;
    Create Login;
    Create Rating;
    // The push-token module over the authentication module, for KVApp::CreatePushNotifications.
    std::function<std::shared_ptr<IKVAppComponent>(const std::shared_ptr<IKVAppComponent>& auth)> PushNotifications;

    // The analytics facade as the sink of user properties (experiments, creation date); may be empty.
    std::shared_ptr<IUserPropertyManager> UserProperties;
    // The data fixtures, framework first then game; its outcome does not stop start-up.
    std::function<void(const KVArguments&)> RunFixtures;
    // The stored creation date as "yyyyMMdd" (stored first, as today, when missing); empty when
    // it cannot be read.
    std::function<std::string()> CreationDate;
    // The install event of the first session of an installation, with the start-up duration;
    // it decides itself whether this is such a session.
    std::function<void(std::chrono::steady_clock::duration loadingTime)> LogInstall;
    // Puts the developer overlays on screen once start-up is done, when the build configuration
    // asks for debug tools (the debug library, above the framework, is handed in by the game); may
    // be empty.
    std::function<void(IInstanceManager&)> DebugTools;
};

}  // namespace KVKit

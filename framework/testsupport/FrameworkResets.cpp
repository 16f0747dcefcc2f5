// KVKit's process-wide state, put back after every test (engine/testsupport/TestResets.h).
#include "engine/testsupport/TestResets.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVFirebase.h"
#include "framework/app/KVSettings.h"
#include "framework/i18n/KVI18n.h"
#include "framework/log/DebugLogConfig.h"
#include "framework/log/KVDebug.h"
#include "framework/log/LogConfig.h"
#include "framework/log/LogManagement.h"
#include "framework/net/WebRequests.h"
#include "framework/notifications/KVNotificationSystem.h"
#include "framework/pool/KVInstanceManager.h"
#include "framework/remoteconfig/RemoteConfigSystem.h"
#include "framework/ui/CameraResizer.h"
#include "framework/ui/SpriteManager.h"

// Named on the link line of every program that links framework_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_framework_test_resets = Engine::Testing::TestResets::Add(2, "framework", [] {
    // The module slots, factories and build scenes of the static facade (also disconnects the
    // engine log from the framework's), and the platform app it checked.
    KVKit::KVApp::ResetForTesting();
    KVKit::KVFirebase::ResetForTesting();
    KVKit::KVInstanceManager::Instance().Forget();
    KVKit::KVI18n::instance(nullptr);
    // The settings file and the configurations read once from the resources.
    KVKit::KVSettings::SetSettingsFile({});
    KVKit::BuildConfig::ResetCache();
    KVKit::DebugLogConfig::ResetCache();
    KVKit::RemoteConfigSystem::ResetCache();
    // The log: settings, history and where records go.
    KVKit::KVDebug::UnregisterLogHandler();
    KVKit::LogManagement::SetRemoteShipper(nullptr);
    KVKit::LogConfig::ResetToDefaults();
    KVKit::LogManagement::DestroyHistory();
    // The notification system's instance and what it was configured over.
    KVKit::KVNotificationSystem::ResetForTesting();
    // The game-services client, made with the trusted authorities of its first use.
    KVKit::WebRequests::SetHttpClient(nullptr);
    // The screen adaptation's statics: the camera resizer's event and the sprite size chosen.
    KVKit::CameraResizer::OnCameraAdjusted = {};
    KVKit::CameraResizer::instance = nullptr;
    KVKit::SpriteManager::ResetForTesting();
});

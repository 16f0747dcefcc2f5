#include "framework/app/KVFirebase.h"

#include <string>

#include "framework/app/BuildConfig.h"
#include "framework/log/KVDebug.h"
#include "framework/net/BackendSettings.h"

namespace KVKit {

void KVFirebase::CheckFirebaseDependencies() {
    if (resolved_) {
        KVDebug::Log("[KVFirebase] Dependencies already resolved");
        return;
    }
    KVDebug::Log("[KVFirebase] Checking and Fixing dependecies ...");
    Platform::HostedBackendApp::CheckAndFixDependencies(&KVFirebase::OnDependenciesChecked);
}

void KVFirebase::OnDependenciesChecked(Platform::DependencyStatus status) {
    dependencyStatus_ = status;
    if (status != Platform::DependencyStatus::Available) {
        // Reported and remembered rather than thrown: an exception here would escape into the
        // frame loop, and start-up needs to learn that the check failed.
        KVDebug::LogError("Could not resolve all Firebase dependencies. Dependency Status: " +
                          std::string(Platform::DependencyStatusName(status)));
        resolved_ = false;
        failed_ = true;
        return;
    }
    KVDebug::Log("[KVFirebase] All Firebase dependencies resolved.");
    Platform::HostedBackendApp::SetLogLevel(BuildConfig::DebugBuild() ? Platform::HostedBackendLogLevel::Verbose
                                                                      : Platform::HostedBackendLogLevel::Assert);
    resolved_ = true;
    failed_ = false;
    // The client's address, authorities, state folder and the default app's project come from the settings.
    BackendSettings::ApplyHostedBackendSettings();
    app_ = Platform::HostedBackendApp::DefaultInstance();
}

void KVFirebase::ResetForTesting() {
    resolved_ = false;
    failed_ = false;
    dependencyStatus_ = Platform::DependencyStatus::UnavailableOther;
    app_.reset();
}

}  // namespace KVKit

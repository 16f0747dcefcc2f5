#pragma once
#include <memory>

#include "platform/DependencyStatus.h"
#include "platform/HostedBackendApp.h"

namespace KVKit {

// The hosted backend client's start-up check of its native dependencies, run once per process;
// start-up waits until FirebaseDependenciesResolved is true. Main thread only.
class KVFirebase {
public:
    // Starts the check and returns; the answer arrives later on the main thread. Once resolved,
    // a further call only logs that the dependencies are already resolved.
    static void CheckFirebaseDependencies();

    static bool FirebaseDependenciesResolved() { return resolved_; }
    static void SetFirebaseDependenciesResolved(bool value) { resolved_ = value; }
    // True when the last answered check reported a dependency as unavailable; start-up reads it
    // to stop waiting instead of holding the splash screen for ever.
    static bool FirebaseDependenciesFailed() { return failed_; }

    // The last answer; UnavailableOther until a check has answered.
    static Platform::DependencyStatus dependencyStatus() { return dependencyStatus_; }
    // The client's default app, kept after a successful check.
    static const std::shared_ptr<Platform::HostedBackendApp>& app() { return app_; }

    // Forgets every outcome (tests).
    static void ResetForTesting();

private:
    static void OnDependenciesChecked(Platform::DependencyStatus status);

    static inline bool resolved_ = false;
    static inline bool failed_ = false;
    static inline Platform::DependencyStatus dependencyStatus_ = Platform::DependencyStatus::UnavailableOther;
    static inline std::shared_ptr<Platform::HostedBackendApp> app_;
};

}  // namespace KVKit

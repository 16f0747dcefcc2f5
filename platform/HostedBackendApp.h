#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DependencyStatus.h"
#include "platform/HostedBackendLogLevel.h"

namespace Platform {

// Stand-in for the hosted backend client's app object and its start-up dependency check.
// The check answers at once with "Available"; tests can choose another answer or hold the
// answers back and release them later. Everything here is main-thread only.
class HostedBackendApp {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    explicit HostedBackendApp(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    // The default app instance, created on first use.
    static std::shared_ptr<HostedBackendApp> DefaultInstance();

    // Checks, and where it can repairs, the native dependencies; onChecked receives the result.
    // Unless answers are held, it is called before this returns.
    static void CheckAndFixDependencies(DependencyCallback onChecked);

    static HostedBackendLogLevel LogLevel();
    static void SetLogLevel(HostedBackendLogLevel level);

    // ---- test controls ----
    // The answer of every later check (Available unless changed).
    static void SetDependencyCheckResult(DependencyStatus status);
    // While held, checks wait until ReleaseDependencyChecks.
    static void HoldDependencyChecks(bool hold);
    // Answers every waiting check, oldest first, with the current result; returns how many.
    static int ReleaseDependencyChecks();
    static int PendingDependencyChecks();
    static int DependencyChecksStarted();
    // Back to the defaults: available, not held, nothing waiting, Info log level, counters 0.
    static void ResetForTesting();

private:
    std::string name_;
};

}  // namespace Platform

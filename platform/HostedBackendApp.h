#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DependencyStatus.h"
#include "platform/HostedBackendLogLevel.h"

namespace Platform {

// The project an app instance speaks for at the hosted backend.
struct HostedBackendOptions {
    std::string appId;
    std::string apiKey;
    std::string projectId;
};

// Stand-in for the hosted backend client's app object and its start-up dependency check.
// The check answers at once with "Available"; tests can choose another answer or hold the
// answers back and release them later. The dependency check is main-thread only; an app's
// name and options are fixed once it is made.
class HostedBackendApp {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    explicit HostedBackendApp(std::string name) : name_(std::move(name)) {}
    HostedBackendApp(HostedBackendOptions appOptions, std::string name)
        : name_(std::move(name)), options_(std::move(appOptions)) {}
    const std::string& Name() const { return name_; }
    const HostedBackendOptions& Options() const { return options_; }

    // The default app instance (the game's own project), created on first use with the options
    // of SetDefaultOptions.
    static std::shared_ptr<HostedBackendApp> DefaultInstance();
    // The options the default app is made with; the next DefaultInstance() is a new app when they
    // differ from the current one's.
    static void SetDefaultOptions(HostedBackendOptions defaultOptions);
    // A new app instance with these options under this name ("authServer" ...).
    static std::shared_ptr<HostedBackendApp> Create(HostedBackendOptions appOptions, std::string name);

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
    // Back to the defaults: available, not held, nothing waiting, Info log level, counters 0,
    // a new default app with empty options.
    static void ResetForTesting();

private:
    std::string name_;
    HostedBackendOptions options_;
};

}  // namespace Platform

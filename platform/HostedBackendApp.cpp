/*
 * Answers start-up dependency checks from a preset result and hands out one shared default app.
 * Two function-local statics hold the state. The check state has no lock and serves one thread,
 * while the default app has a mutex. A check either answers its callback on the spot or, while
 * answers are held, queues it until ReleaseDependencyChecks. Default options take effect when
 * DefaultInstance next has to make an app.
 */
#include "platform/HostedBackendApp.h"

#include <mutex>
#include <utility>

namespace Platform {
namespace {

struct CheckState {
    DependencyStatus result = DependencyStatus::Available;
    bool hold = false;
    std::vector<HostedBackendApp::DependencyCallback> waiting;
    int started = 0;
    HostedBackendLogLevel logLevel = HostedBackendLogLevel::Info;
};

CheckState& State() {
    static CheckState state;
    return state;
}

// The default app is read from the client's worker threads too.
struct DefaultApp {
    std::mutex mutex;
    HostedBackendOptions options;
    std::shared_ptr<HostedBackendApp> app;
};

DefaultApp& Default() {
    static DefaultApp value;
    return value;
}

// Compares each field of HostedBackendOptions; a field added there must be added here, or a change
// to it alone would keep the old default app.
bool SameOptions(const HostedBackendOptions& a, const HostedBackendOptions& b) {
    return a.appId == b.appId && a.apiKey == b.apiKey && a.projectId == b.projectId;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

std::shared_ptr<HostedBackendApp> HostedBackendApp::DefaultInstance() {
    DefaultApp& value = Default();
    std::lock_guard lock(value.mutex);
    if (!value.app) value.app = std::make_shared<HostedBackendApp>(value.options, "default");
    return value.app;
}

void HostedBackendApp::SetDefaultOptions(HostedBackendOptions defaultOptions) {
    DefaultApp& value = Default();
    std::lock_guard lock(value.mutex);
    // Only the shared reference is dropped: code that already holds the old app keeps it, with its
    // old options. Equal options leave the current app in place.
    if (value.app && !SameOptions(value.app->Options(), defaultOptions)) value.app.reset();
    value.options = std::move(defaultOptions);
}

std::shared_ptr<HostedBackendApp> HostedBackendApp::Create(HostedBackendOptions appOptions, std::string name) {
    return std::make_shared<HostedBackendApp>(std::move(appOptions), std::move(name));
}

void HostedBackendApp::CheckAndFixDependencies(DependencyCallback onChecked) {
    CheckState& state = State();
    // Counted before the hold test, so held checks count as started too.
    ++state.started;
    if (state.hold) {
        state.waiting.push_back(std::move(onChecked));
        return;
    }
    if (onChecked) onChecked(state.result);
}

HostedBackendLogLevel HostedBackendApp::LogLevel() { return State().logLevel; }
void HostedBackendApp::SetLogLevel(HostedBackendLogLevel level) { State().logLevel = level; }

void HostedBackendApp::SetDependencyCheckResult(DependencyStatus status) { State().result = status; }
// Lifting the hold answers nothing by itself; checks already queued still need
// ReleaseDependencyChecks.
void HostedBackendApp::HoldDependencyChecks(bool hold) { State().hold = hold; }

int HostedBackendApp::ReleaseDependencyChecks() {
    // Callbacks may start new checks; those wait for a later release while answers are held.
    std::vector<DependencyCallback> ready = std::exchange(State().waiting, {});
    // The result is read anew for each callback, so one that changes it affects those after it.
    // Empty callbacks are skipped but still counted in the return value.
    for (auto& callback : ready)
        if (callback) callback(State().result);
    return static_cast<int>(ready.size());
}

int HostedBackendApp::PendingDependencyChecks() { return static_cast<int>(State().waiting.size()); }
int HostedBackendApp::DependencyChecksStarted() { return State().started; }

void HostedBackendApp::ResetForTesting() {
    // Callbacks still waiting are dropped without being called.
    State() = CheckState{};
    DefaultApp& value = Default();
    std::lock_guard lock(value.mutex);
    value.options = {};
    value.app.reset();
}

}  // namespace Platform

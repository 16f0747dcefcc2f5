#include "platform/HostedBackendApp.h"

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
    return "UnavailableOther";
}

std::shared_ptr<HostedBackendApp> HostedBackendApp::DefaultInstance() {
    static const auto instance = std::make_shared<HostedBackendApp>("default");
    return instance;
}

void HostedBackendApp::CheckAndFixDependencies(DependencyCallback onChecked) {
    CheckState& state = State();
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
void HostedBackendApp::HoldDependencyChecks(bool hold) { State().hold = hold; }

int HostedBackendApp::ReleaseDependencyChecks() {
    // Callbacks may start new checks; those wait for a later release while answers are held.
    std::vector<DependencyCallback> ready = std::exchange(State().waiting, {});
    for (auto& callback : ready)
        if (callback) callback(State().result);
    return static_cast<int>(ready.size());
}

int HostedBackendApp::PendingDependencyChecks() { return static_cast<int>(State().waiting.size()); }
int HostedBackendApp::DependencyChecksStarted() { return State().started; }

void HostedBackendApp::ResetForTesting() { State() = CheckState{}; }

}  // namespace Platform

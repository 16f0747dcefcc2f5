#include "platform/HostedBackendAuth.h"

#include <map>
#include <mutex>

namespace Platform {

struct HostedBackendAuth::State {};

namespace {
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}
HostedBackendEndpoint& EndpointValue() {
    static HostedBackendEndpoint value;
    return value;
}
std::map<std::string, std::shared_ptr<HostedBackendAuth>>& Instances() {
    static std::map<std::string, std::shared_ptr<HostedBackendAuth>> value;
    return value;
}
}  // namespace

std::shared_ptr<HostedBackendAuth> HostedBackendAuth::DefaultInstance() {
    return GetAuth(HostedBackendApp::DefaultInstance());
}

std::shared_ptr<HostedBackendAuth> HostedBackendAuth::GetAuth(const std::shared_ptr<HostedBackendApp>& app) {
    if (!app) return nullptr;
    std::lock_guard lock(Mutex());
    auto& slot = Instances()[app->Name()];
    if (!slot) slot = std::make_shared<HostedBackendAuth>(app);
    return slot;
}

void HostedBackendAuth::Configure(HostedBackendEndpoint endpoint) {
    std::lock_guard lock(Mutex());
    EndpointValue() = std::move(endpoint);
}

HostedBackendEndpoint HostedBackendAuth::Endpoint() {
    std::lock_guard lock(Mutex());
    return EndpointValue();
}

void HostedBackendAuth::ResetForTesting() {
    std::lock_guard lock(Mutex());
    Instances().clear();
    EndpointValue() = {};
}

HostedBackendAuth::HostedBackendAuth(std::shared_ptr<HostedBackendApp> ownerApp)
    : app_(std::move(ownerApp)), state_(std::make_shared<State>()) {}
HostedBackendAuth::~HostedBackendAuth() = default;

std::optional<HostedBackendUser> HostedBackendAuth::CurrentUser() const { return std::nullopt; }
void HostedBackendAuth::SignOut() {}
void HostedBackendAuth::SignInAnonymously(UserCallback done) {
    if (done) done({BackendTaskState::Faulted, {}, "The hosted backend client is not available yet."});
}
void HostedBackendAuth::SignInWithCustomToken(std::string, UserCallback done) {
    if (done) done({BackendTaskState::Faulted, {}, "The hosted backend client is not available yet."});
}
void HostedBackendAuth::GetIdToken(bool, TokenCallback done) {
    if (done) done({BackendTaskState::Faulted, {}, "The hosted backend client is not available yet."});
}

}  // namespace Platform

/*
 * Turns the callback-style login module into tasks of bool. The public methods choose a provider
 * and go through Run, which admits one operation, calls the module and hands over to Wait; the
 * module's answer reaches OnLogin or OnLogout, which clear the processing flag that Wait polls.
 * All of them work on one shared State, held strongly by the waits and weakly by the answers. The
 * attempt number in it ties each answer to the operation that asked for it.
 */
#include "accounts/login/SocialLoginProvider.h"

#include "accounts/ICloudSaveClient.h"
#include "accounts/cloudsave/CloudSaveSwitch.h"
#include "accounts/kvlogin/AppleSignInBridge.h"
#include "startup/services/GameServices.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "framework/app/InfoSetter.h"
#include "framework/app/KVApp.h"
#include "framework/async/ConditionalAwaiter.h"

namespace Quintara::Login {
namespace {

using Accounts::Providers;

// This system is not an iPhone.
constexpr bool IsIPhone = false;

}  // namespace

SocialLoginProvider::SocialLoginProvider()
    : SocialLoginProvider([] { return KVKit::KVApp::ModuleAs<Accounts::IKVLogin>(KVKit::KVApp::Login); }) {}

SocialLoginProvider::SocialLoginProvider(LoginModule loginModule, double timeLimitSeconds)
    : state_(std::make_shared<State>()) {
    state_->loginModule = std::move(loginModule);
    state_->timeLimit = timeLimitSeconds;
}

bool SocialLoginProvider::IsLoggedIn() const { return Accounts::CloudSaveSwitch::IsOn() && state_->loggedIn; }

bool SocialLoginProvider::IsValidIOSVersion() const {
    // With the constant false, the bridge is not consulted here, and AppleLogin and AppleLogout
    // finish with false before Run: no module call, no error and no change to the processing flag.
    if (!IsIPhone) return false;
    auto login = state_->loginModule ? state_->loginModule() : nullptr;
    auto bridge = login ? login->AppleSignIn() : nullptr;
    return bridge && bridge->IsValidIOSVersion();
}

KVKit::Task<bool> SocialLoginProvider::FacebookLogin() { return Run(state_, true, Providers::Facebook); }
KVKit::Task<bool> SocialLoginProvider::FacebookLogout() { return Run(state_, false, Providers::Facebook); }

KVKit::Task<bool> SocialLoginProvider::AppleLogin() {
    if (!IsValidIOSVersion()) return KVKit::Task<bool>::FromResult(false);
    return Run(state_, true, Providers::Apple);
}

KVKit::Task<bool> SocialLoginProvider::AppleLogout() {
    if (!IsValidIOSVersion()) return KVKit::Task<bool>::FromResult(false);
    return Run(state_, false, Providers::Apple);
}

KVKit::Task<bool> SocialLoginProvider::Logout() {
    // The remembered provider decides first; the module is asked only when there is none, Facebook
    // before Apple. A remembered provider other than these two has no logout here and gives false.
    if (state_->LoggedInProvider) {
        if (*state_->LoggedInProvider == Providers::Apple) return AppleLogout();
        if (*state_->LoggedInProvider == Providers::Facebook) return FacebookLogout();
        return KVKit::Task<bool>::FromResult(false);
    }
    auto login = state_->loginModule ? state_->loginModule() : nullptr;
    if (login && login->IsLoggedInto(Providers::Facebook)) return FacebookLogout();
    if (login && login->IsLoggedInto(Providers::Apple)) return AppleLogout();
    return KVKit::Task<bool>::FromResult(false);
}

KVKit::Task<bool> SocialLoginProvider::Run(const std::shared_ptr<State>& state, bool login, Providers provider) {
    // A second request is refused at once and leaves the running one untouched, including its
    // attempt number.
    if (state->processing) {
        Engine::Debug::LogError(ALREADY_PROCESSING_ERROR);
        return KVKit::Task<bool>::FromResult(false);
    }
    auto module = state->loginModule ? state->loginModule() : nullptr;
    // The flag and the attempt number must be set before the module is called, because the answer
    // may come inside that call. Set afterwards, the flag would stay up with no answer left to
    // clear it.
    state->processing = true;
    const int attempt = ++state->attempt;
    std::weak_ptr<State> weak = state;
    // An answer that comes after its wait gave up belongs to no one and is dropped.
    auto answer = [weak, attempt, login](bool success, const std::string&, Providers answered) {
        auto s = weak.lock();
        // Example: attempt 1 times out and attempt 2 starts. A late answer carrying 1 no longer
        // matches 2, so it cannot finish the new operation. The flag check also drops a second
        // answer to the same attempt.
        if (!s || s->attempt != attempt || !s->processing) return;
        if (login)
            OnLogin(*s, success, answered);
        else
            OnLogout(*s, success);
    };
    // Answered directly, so the flag is already down when Wait begins and the task ends without
    // using up the time limit.
    if (!module)
        answer(false, "No login module", provider);
    else if (login)
        module->Login(answer, provider);
    else
        module->Logout(answer, provider);
    return Wait(state, login, Engine::Time::unscaledTime + state->timeLimit);
}

KVKit::Task<bool> SocialLoginProvider::Wait(std::shared_ptr<State> state, bool login, double deadline) {
    // Named, not a temporary of the co_await: the compiler would destroy a temporary lambda's
    // captures twice.
    std::function<bool()> done = [state, deadline] {
        return !state->processing || Engine::Time::unscaledTime >= deadline;
    };
    KVKit::AsyncTools::ConditionalAwaiter waiter(done, POLL_MILLISECONDS);
    co_await waiter;
    if (state->processing) {
        Engine::Debug::LogError(TIMED_OUT_ERROR);
        state->processing = false;
        state->loggedIn = false;
    }
    // An answered attempt succeeds when the flag matches the request: a failed login leaves
    // loggedIn false against true, and a failed logout leaves it true against false, so both give
    // false.
    co_return state->loggedIn == login;
}

void SocialLoginProvider::OnLogin(State& state, bool success, Providers provider) {
    state.processing = false;
    state.loggedIn = success;
    // Kept after a failed login too, so that a later Logout goes to the provider that was tried.
    state.LoggedInProvider = provider;
    KVKit::InfoSetter::UpdateOrRescheduleLogin();
}

void SocialLoginProvider::OnLogout(State& state, bool success) {
    state.processing = false;
    state.loggedIn = !success;
    state.LoggedInProvider = std::nullopt;
    if (auto client = ServiceLocator::GameServices::GetService<Accounts::ICloudSaveClient>())
        client->LogCloudSaveDisconnectAnalytics();
    KVKit::InfoSetter::TryUpdate();
}

}  // namespace Quintara::Login

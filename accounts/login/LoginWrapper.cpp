/*
 * Starts the Firebase and Facebook logins through the one shared ExponentialLoginRetry, so both
 * add to the same attempt count and wait. The outcome of an attempt comes back to OnLogin, except
 * for the failure that reaches the retry limit.
 */
#include "accounts/login/LoginWrapper.h"

#include "accounts/IKVLogin.h"
#include "accounts/login/ExponentialLoginRetry.h"
#include "engine/core/Debug.h"
#include "framework/app/InfoSetter.h"
#include "framework/app/KVApp.h"

namespace Quintara::Login {
namespace {

constexpr const char* NO_LOGIN_MODULE = "[LoginWrapper] There is no login module.";

void RetryableLogin(Accounts::Providers provider) {
    ExponentialLoginRetry::Instance().Run(
        [](Accounts::IKVLoginResult callback, Accounts::Providers p) {
            // Looked up after the wait, when the attempt really starts; a missing module is
            // answered as a failure and so lengthens the next wait.
            auto login = KVKit::KVApp::ModuleAs<Accounts::IKVLogin>(KVKit::KVApp::Login);
            if (login)
                login->Login(std::move(callback), p);
            else if (callback)
                callback(false, NO_LOGIN_MODULE, p);
        },
        &LoginWrapper::OnLogin, provider);
}

}  // namespace

void LoginWrapper::FirebaseRetryableLogin() { RetryableLogin(Accounts::Providers::Firebase); }
void LoginWrapper::FacebookRetryableLogin() { RetryableLogin(Accounts::Providers::Facebook); }

void LoginWrapper::OnLogin(bool success, const std::string& message, Accounts::Providers) {
    if (success)
        KVKit::InfoSetter::TryUpdate();
    else
        Engine::Debug::LogError(message);
}

}  // namespace Quintara::Login

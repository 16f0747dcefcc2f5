#pragma once
#include "accounts/IKVLogin.h"
#include "framework/app/KVIdleModule.h"
#include "framework/util/Event.h"

namespace Quintara::Accounts {

// The login orchestrator until logins are built: ready at once, never logged in, and every
// login or logout fails at once: the callback and then the OnLogin or OnLogout listeners receive
// the failure with the provider.
class KVLoginPlaceholder : public KVKit::KVIdleModule, public IKVLogin {
public:
    static constexpr const char* NOT_AVAILABLE = "Login is not available.";

    std::shared_ptr<KVLoginUser> LoggedUser() const override { return nullptr; }
    std::shared_ptr<AppleSignInBridge> AppleSignIn() const override { return nullptr; }
    bool IsLoggedIn() const override { return false; }
    int AddOnLogin(IKVLoginResult handler) override { return onLogin_.Subscribe(std::move(handler)); }
    void RemoveOnLogin(int token) override { onLogin_.Unsubscribe(token); }
    int AddOnLogout(IKVLoginResult handler) override { return onLogout_.Subscribe(std::move(handler)); }
    void RemoveOnLogout(int token) override { onLogout_.Unsubscribe(token); }
    void Login(IKVLoginResult callback, Providers provider) override;
    void Logout(IKVLoginResult callback, Providers provider) override;
    bool IsLoggedIntoSocial() override { return false; }
    bool IsLoggedInto(Providers) override { return false; }
    bool CanLoginInto(Providers) override { return false; }

private:
    KVKit::Event<bool, const std::string&, Providers> onLogin_;
    KVKit::Event<bool, const std::string&, Providers> onLogout_;
};

}  // namespace Quintara::Accounts

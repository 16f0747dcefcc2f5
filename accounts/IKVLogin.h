#pragma once
#include <functional>
#include <memory>
#include <string>

#include "accounts/Providers.h"

namespace Quintara::Accounts {

class AppleSignInBridge;
class KVLoginUser;

// (success, message, provider): the outcome of one login or logout.
using IKVLoginResult = std::function<void(bool, const std::string&, Providers)>;

// The login orchestrator as the game sees it (reached through KVApp::Login).
class IKVLogin {
public:
    virtual ~IKVLogin() = default;

    // The provider user of the current or last login, or null.
    virtual std::shared_ptr<KVLoginUser> LoggedUser() const = 0;
    // The Sign in with Apple bridge, or null.
    virtual std::shared_ptr<AppleSignInBridge> AppleSignIn() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // Told after every finished login; the token removes the listener.
    virtual int AddOnLogin(IKVLoginResult handler) = 0;
    virtual void RemoveOnLogin(int token) = 0;
    // Told after every finished logout.
    virtual int AddOnLogout(IKVLoginResult handler) = 0;
    virtual void RemoveOnLogout(int token) = 0;
    // Start a login or logout; the callback (may be empty) receives the result.
    virtual void Login(IKVLoginResult callback, Providers provider) = 0;
    virtual void Logout(IKVLoginResult callback, Providers provider) = 0;
    virtual bool IsLoggedIntoSocial() = 0;
    virtual bool IsLoggedInto(Providers provider) = 0;
    virtual bool CanLoginInto(Providers provider) = 0;
};

}  // namespace Quintara::Accounts

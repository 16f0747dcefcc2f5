#pragma once
#include <functional>
#include <optional>
#include <string>

#include "accounts/KVAuthResult.h"
#include "accounts/Providers.h"
#include "framework/async/Promise.h"

namespace Quintara::Accounts {

// The authentication module as the game sees it (reached through KVApp::Auth): the game user at
// the hosted backend and the studio's cross-app server user.
class IAuthProvider {
public:
    virtual ~IAuthProvider() = default;

    // Told after every successful login; the token removes the listener.
    virtual int AddLoggedIntoGameAuth(std::function<void()> handler) = 0;
    virtual void RemoveLoggedIntoGameAuth(int token) = 0;
    // Told by every LogoutGameUser.
    virtual int AddLoggedOffFromGameAuth(std::function<void()> handler) = 0;
    virtual void RemoveLoggedOffFromGameAuth(int token) = 0;

    virtual void LogoutGameUser() = 0;
    virtual void LogoutCrossUser() = 0;
    virtual KVKit::Promise<void> LoginWithInstallation() = 0;
    virtual bool IsAnonymous() = 0;
    virtual KVKit::Promise<void> LoginWithFacebook(const std::string& facebookToken,
                                                   const std::string& facebookUserId) = 0;
    virtual KVKit::Promise<void> LoginWithApple(const std::string& appleToken, const std::string& appleUserId) = 0;
    // The current game user's id; empty when there is none.
    virtual std::string GetGameUserId() = 0;
    // The current server user's id; none when there is none.
    virtual std::optional<std::string> GetServerUserId() = 0;
    // The callback receives the result once.
    virtual void GetGameIdToken(IKVAuthResult callback, Providers providerId) = 0;
    virtual void GetCrossAppIdToken(IKVAuthResult callback, Providers providerId) = 0;
};

}  // namespace Quintara::Accounts

#pragma once
#include "accounts/IAuthProvider.h"
#include "framework/app/KVIdleModule.h"
#include "framework/util/Event.h"

namespace Quintara::Accounts {

// The authentication module until authentication is built: ready at once, never signed in.
// Logins are rejected, token fetches answer at once with a failure without a token, and the
// game user id is empty.
class KVAuthPlaceholder : public KVKit::KVIdleModule, public IAuthProvider {
public:
    static constexpr const char* NOT_AVAILABLE = "Authentication is not available.";
    static constexpr const char* NO_USER_IS_LOGGED_IN = "There is no user logged here.";

    int AddLoggedIntoGameAuth(std::function<void()> handler) override;
    void RemoveLoggedIntoGameAuth(int token) override;
    int AddLoggedOffFromGameAuth(std::function<void()> handler) override;
    void RemoveLoggedOffFromGameAuth(int token) override;

    void LogoutGameUser() override;
    void LogoutCrossUser() override {}
    KVKit::Promise<void> LoginWithInstallation() override;
    bool IsAnonymous() override { return false; }
    KVKit::Promise<void> LoginWithFacebook(const std::string& facebookToken,
                                           const std::string& facebookUserId) override;
    KVKit::Promise<void> LoginWithApple(const std::string& appleToken, const std::string& appleUserId) override;
    std::string GetGameUserId() override { return {}; }
    std::optional<std::string> GetServerUserId() override { return std::nullopt; }
    void GetGameIdToken(IKVAuthResult callback, Providers providerId) override;
    void GetCrossAppIdToken(IKVAuthResult callback, Providers providerId) override;

private:
    KVKit::Event<> loggedIntoGameAuth_;
    KVKit::Event<> loggedOffFromGameAuth_;
};

}  // namespace Quintara::Accounts

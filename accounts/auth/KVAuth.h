#pragma once
#include <memory>
#include <optional>
#include <string>

#include "accounts/IAuthProvider.h"
#include "accounts/auth/IBackendAuth.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/util/Event.h"

namespace Quintara::Accounts {

// The framework's authentication module: the game user (the default app's user at the hosted
// backend: anonymous, or the one the game-services backend links to a provider identity) and the
// cross-app server user of the named app "authServer". A provider login runs the whole exchange:
// provider token → server custom token → server user → game login → game custom token → game
// user. Every backend call is limited in time; every promise and token callback is settled on the
// main thread. Tokens and user ids are never logged. Main thread only.
class KVAuth : public KVKit::IKVAppComponent, public IAuthProvider, public std::enable_shared_from_this<KVAuth> {
public:
    static constexpr const char* SERVER_APP_NAME = "authServer";
    static constexpr const char* SIGN_IN_IN_ANONYMOUSLY_IS_FAULTED = "Anonymous sign in ecountered an error.\n{0}";
    static constexpr const char* USER_AREADY_LOGGED_IN = "User is Already logged in.";
    static constexpr const char* NO_USER_IS_LOGGED_IN = "There is no user logged here.";
    static constexpr const char* NO_HOSTED_BACKEND = "The hosted backend is not available.";
    static constexpr const char* TIMED_OUT = "The hosted backend did not answer in time.";
    // Longer than the client's own limit, so that its error normally arrives first.
    static constexpr double DEFAULT_BACKEND_TIME_LIMIT = 40.0;
    static constexpr int LOOKUP_TIMEOUT = 15;
    static constexpr int LOGIN_TIMEOUT = 30;

    explicit KVAuth(BackendAuthSource backendSource);

    // ---- IKVAppComponent ----
    void Initialize() override;
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

    // ---- IAuthProvider ----
    int AddLoggedIntoGameAuth(std::function<void()> handler) override;
    void RemoveLoggedIntoGameAuth(int token) override;
    int AddLoggedOffFromGameAuth(std::function<void()> handler) override;
    void RemoveLoggedOffFromGameAuth(int token) override;
    void LogoutGameUser() override;
    void LogoutCrossUser() override;
    KVKit::Promise<void> LoginWithInstallation() override;
    bool IsAnonymous() override;
    KVKit::Promise<void> LoginWithFacebook(const std::string& facebookToken,
                                           const std::string& facebookUserId) override;
    KVKit::Promise<void> LoginWithApple(const std::string& appleToken, const std::string& appleUserId) override;
    std::string GetGameUserId() override;
    std::optional<std::string> GetServerUserId() override;
    void GetGameIdToken(IKVAuthResult callback, Providers providerId) override;
    void GetCrossAppIdToken(IKVAuthResult callback, Providers providerId) override;

    // The named app's options from the settings (BackendSettings::CrossAppOptions; the Android set
    // on every system but iOS).
    KVServerOptions GetKVServerOptions() const;
    // The game user id the backend linked to the last social user looked up: the empty text
    // until a lookup answers, none when the answer links none.
    const std::optional<std::string>& GameUserIdKVServer() const { return gameUserIdKVServer; }
    // The longest wait for one backend call, in seconds of real time.
    void SetBackendTimeLimit(double seconds) { backendTimeLimit_ = seconds; }

private:
    using Self = std::weak_ptr<KVAuth>;

    void LoginWithProvider(const std::string& providerToken, const std::string& providerUserId, Providers provider,
                           KVKit::Promise<void> promise);
    void GetCurrentGameUserIdKVServer(const std::string& facebookUserId);
    void CallbackLoginWithProvider(const std::string& customToken, KVKit::Promise<void> promise, Providers provider);
    void CallbackGetUserToken(const KVAuthResult& result, KVKit::Promise<void> promise);
    void LoginToGameServer(const std::string& serverToken, const std::string& gameToken, Providers provider,
                           KVKit::Promise<void> promise);
    void LoginToFirebaseGameProject(const std::string& customToken, Providers provider, KVKit::Promise<void> promise);
    void OnLoginSuccess(KVKit::Promise<void> promise);
    void OnLoginError(KVKit::Promise<void> promise, const std::string& message);

    // The id token of the instance's current user; the callback runs on the main thread.
    void GetUserTokenAsync(const std::shared_ptr<IBackendAuth>& auth, Providers providerId, IKVAuthResult callback);
    KVAuthResult HandleAuthErrorResult(Providers providerId, const std::string& message);
    void SignIn(const std::shared_ptr<IBackendAuth>& auth, std::optional<std::string> customToken,
                std::function<void(BackendTaskResult<BackendUser>)> onAnswer);

    std::string className;
    bool useDevAuthServer = false;
    std::optional<std::string> gameUserIdKVServer = std::string();
    std::shared_ptr<IBackendAuth> gameAuth;
    std::shared_ptr<IBackendAuth> serverAuth;
    KVServerOptions kvServerOptions;

    BackendAuthSource backendSource_;
    double backendTimeLimit_ = DEFAULT_BACKEND_TIME_LIMIT;
    KVKit::Event<> loggedIntoGameAuth_;
    KVKit::Event<> loggedOffFromGameAuth_;
};

// Builds the authentication module.
struct KVAuthFactory {
    static std::shared_ptr<KVAuth> Create(BackendAuthSource backendSource) {
        return std::make_shared<KVAuth>(std::move(backendSource));
    }
};

}  // namespace Quintara::Accounts

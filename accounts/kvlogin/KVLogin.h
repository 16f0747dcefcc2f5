#pragma once
#include <memory>
#include <string>

#include "accounts/IAuthProvider.h"
#include "accounts/ICloudSaveServices.h"
#include "accounts/IKVLogin.h"
#include "accounts/ISocialNetwork.h"
#include "accounts/kvlogin/AppleSignInBridge.h"
#include "accounts/kvlogin/KVLoginUser.h"
#include "accounts/social/ISocialAnalytics.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/util/Event.h"
#include "platform/social/ISocialSdk.h"

namespace Quintara::Accounts {

// The framework's login module: logs the player in and out with one provider at a time (the
// social network, Sign in with Apple, or the anonymous installation login), lets the
// authentication module exchange the provider's token for the game user, tells the cloud-save
// services the game user id, keeps the provider user in the player preferences (never its token),
// re-logs a social user whose game user was lost, and logs out of the social network when it no
// longer accepts the login. Every path ends in the caller's callback and the listeners; nothing
// throws to the caller. Main thread only.
class KVLogin : public KVKit::IKVAppComponent, public IKVLogin, public std::enable_shared_from_this<KVLogin> {
public:
    static constexpr const char* NOT_SUPPORTED = "The identity provider is not supported";
    static constexpr const char* SOCIAL_NOT_READY = "Social network not ready yet";
    static constexpr const char* INSTALLATION_NOT_READY =
        "[KVLogin] Cannot login installation because Firebase is not ready yet";
    static constexpr const char* LOGOUT_NOT_SUPPORTED = "Error on logout, the identity provider is not supported.";
    static constexpr const char* NOT_LOGGED_INTO_FACEBOOK = "Cannot logout from Facebook because it is not logged in";

    // ArgumentNullException naming "authProvider", "socialNetwork", "cloudSaveServices" or
    // "socialAnalytics" when one is missing; the Apple bridge and the SDK may be null.
    KVLogin(std::shared_ptr<IAuthProvider> authProvider, std::shared_ptr<ISocialNetwork> socialNetwork,
            std::shared_ptr<ICloudSaveServices> cloudSaveServices, std::shared_ptr<ISocialAnalytics> socialAnalytics,
            std::shared_ptr<AppleSignInBridge> appleSignIn, std::shared_ptr<Platform::Social::ISocialSdk> socialSdk);

    // ---- IKVAppComponent ----
    void Initialize() override;
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override { RefreshLoginStatus(); }
    void NotifyGotFocus() override { RefreshLoginStatus(); }
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

    // ---- IKVLogin ----
    std::shared_ptr<KVLoginUser> LoggedUser() const override { return LoggedUser_; }
    std::shared_ptr<AppleSignInBridge> AppleSignIn() const override { return appleSignIn; }
    bool IsLoggedIn() const override { return IsLoggedIn_; }
    int AddOnLogin(IKVLoginResult handler) override { return onLogin_.Subscribe(std::move(handler)); }
    void RemoveOnLogin(int token) override { onLogin_.Unsubscribe(token); }
    int AddOnLogout(IKVLoginResult handler) override { return onLogout_.Subscribe(std::move(handler)); }
    void RemoveOnLogout(int token) override { onLogout_.Unsubscribe(token); }
    void Login(IKVLoginResult callback, Providers provider) override;
    void Logout(IKVLoginResult callback, Providers provider) override;
    bool IsLoggedIntoSocial() override;
    bool IsLoggedInto(Providers provider) override;
    bool CanLoginInto(Providers provider) override;

    bool IsLoggedOnFacebook() { return IsLoggedIntoSocial(); }
    bool IsLoggedOnApple() { return IsLoggedInto(Providers::Apple); }
    bool IsLoggedOnFirebase() { return IsLoggedInto(Providers::Firebase); }
    bool CanLoginWithFacebook() { return CanLoginInto(Providers::Facebook); }
    bool CanLoginWithFirebase() { return CanLoginInto(Providers::Firebase); }
    bool CanLoginWithApple() { return CanLoginInto(Providers::Apple); }

    // Checks that the social network still accepts the login (on resume and focus gain).
    void RefreshLoginStatus();

private:
    using Self = std::weak_ptr<KVLogin>;
    using LogoutCallback = std::function<void(bool, const std::string&)>;

    void FinishLogin(const IKVLoginResult& callback, bool success, const std::string& message, Providers provider,
                     bool saveUser = true);
    void FinishLoginWithSuccess(const IKVLoginResult& callback, Providers provider, bool saveUser = true);
    void FinishLoginWithError(const IKVLoginResult& callback, const std::string& message, Providers provider);
    void FinishLogout(const IKVLoginResult& callback, bool success, const std::string& message, Providers provider);
    void UpdateCloudSaveGameUserId();

    void FacebookCrossAppLogin(IKVLoginResult callback);
    void FacebookLogin(std::shared_ptr<KVLoginUser> user, IKVLoginResult callback);
    void AppleCrossAppLogin(IKVLoginResult callback);
    void AppleLogin(std::shared_ptr<KVLoginUser> user, IKVLoginResult callback);
    void LoginAnonimously(IKVLoginResult callback);
    void LogoutCrossApp(IKVLoginResult callback);
    void LogoutGameUser(IKVLoginResult callback);
    void LogoutFromApple(IKVLoginResult callback);
    void LogoutFromIdentityProvider(LogoutCallback callback);
    void ForgetLoggedUser();
    void ChangeLoggedGameUser();

    void CheckFacebookInitialization();
    void CheckLoggedUserInitialization();
    void LoadUserFromFacebook();
    void LoadUserFromPlayerPrefs();
    void CheckLegacyLogin();
    void SubmitCrossAppLoginAnalytics();

    std::shared_ptr<IAuthProvider> authProvider;
    std::shared_ptr<ISocialNetwork> socialNetwork;
    std::shared_ptr<ICloudSaveServices> cloudSaveServices;
    std::shared_ptr<ISocialAnalytics> socialAnalytics;
    std::shared_ptr<AppleSignInBridge> appleSignIn;
    std::shared_ptr<Platform::Social::ISocialSdk> socialSdk_;
    bool isRefreshingLoginStatus = false;
    std::shared_ptr<KVLoginUser> LoggedUser_;
    bool IsLoggedIn_ = false;
    KVKit::Event<bool, const std::string&, Providers> onLogin_;
    KVKit::Event<bool, const std::string&, Providers> onLogout_;
};

}  // namespace Quintara::Accounts

/*
 * Takes players in and out of Facebook, Apple and anonymous accounts, keeping the logged user, the
 * login flag and the user id of cloud save in step. A provider login first yields a KVLoginUser,
 * whose token is then handed to the authentication provider; the outcome goes to the caller and
 * then to the subscribers. Asynchronous steps hold only a weak reference and stop once this object
 * is gone, so it must be owned by a shared_ptr or their answers are dropped. Initialize brings
 * back an earlier user from a Facebook session or from the stored copy.
 */
#include "accounts/kvlogin/KVLogin.h"

#include "framework/errors/ArgumentNullException.h"
#include "framework/log/LogManagement.h"
#include "framework/util/TextFormat.h"

namespace Quintara::Accounts {
namespace {

using KVKit::LogManagement;
using KVKit::TextFormat;

constexpr const char* SOURCE = "KVLogin";

void LogVerbose(const std::string& message) {
    LogManagement::Log(SOURCE, message, KVKit::LogLevel::Verbose, KVKit::SourceTypes::Logs);
}
void LogError(const std::string& message) { LogManagement::LogError(SOURCE, message, KVKit::SourceTypes::Logs); }

std::string ErrorText(const std::exception& e) { return e.what(); }

}  // namespace

// The first four parts are required. The checks look at the members, as the arguments have already
// been moved from. The Apple bridge and the social SDK may be null; CanLoginInto then answers
// false for their providers.
KVLogin::KVLogin(std::shared_ptr<IAuthProvider> auth, std::shared_ptr<ISocialNetwork> social,
                 std::shared_ptr<ICloudSaveServices> cloudSave, std::shared_ptr<ISocialAnalytics> analytics,
                 std::shared_ptr<AppleSignInBridge> apple, std::shared_ptr<Platform::Social::ISocialSdk> socialSdk)
    : authProvider(std::move(auth)),
      socialNetwork(std::move(social)),
      cloudSaveServices(std::move(cloudSave)),
      socialAnalytics(std::move(analytics)),
      appleSignIn(std::move(apple)),
      socialSdk_(std::move(socialSdk)) {
    if (!authProvider) throw KVKit::ArgumentNullException("authProvider");
    if (!socialNetwork) throw KVKit::ArgumentNullException("socialNetwork");
    if (!cloudSaveServices) throw KVKit::ArgumentNullException("cloudSaveServices");
    if (!socialAnalytics) throw KVKit::ArgumentNullException("socialAnalytics");
}

// ---- finishing -----------------------------------------------------------------------------

void KVLogin::FinishLogin(const IKVLoginResult& callback, bool success, const std::string& message, Providers provider,
                          bool saveUser) {
    // An empty message logs nothing; otherwise the outcome picks the level.
    if (!message.empty()) {
        if (success)
            LogVerbose(message);
        else
            LogError(message);
    }
    // Saving and the cloud save id come before the callbacks, so whoever is told of a success
    // finds both done. A failure leaves the stored user as it was.
    if (success) {
        if (saveUser && LoggedUser_) LoggedUser_->Save();
        UpdateCloudSaveGameUserId();
    }
    IsLoggedIn_ = success;
    // The caller hears first, then the subscribers, and both already see the new flag. The
    // callback may be empty.
    if (callback) callback(success, message, provider);
    onLogin_.Invoke(success, message, provider);
}

void KVLogin::FinishLoginWithSuccess(const IKVLoginResult& callback, Providers provider, bool saveUser) {
    FinishLogin(callback, true, std::string("Login finished successfully. Provider: ") + ProviderName(provider),
                provider, saveUser);
}

void KVLogin::FinishLoginWithError(const IKVLoginResult& callback, const std::string& message, Providers provider) {
    FinishLogin(callback, false, message, provider);
}

void KVLogin::FinishLogout(const IKVLoginResult& callback, bool success, const std::string& message,
                           Providers provider) {
    if (!message.empty()) {
        if (success)
            LogVerbose(message);
        else
            LogError(message);
    }
    // Done for a failed logout too, so cloud save follows whatever user the authentication
    // provider still has.
    UpdateCloudSaveGameUserId();
    IsLoggedIn_ = !success;
    if (callback) callback(success, message, provider);
    onLogout_.Invoke(success, message, provider);
}

// The id is read at this moment and not followed afterwards, so a step that changes the game user
// has to call this again.
void KVLogin::UpdateCloudSaveGameUserId() { cloudSaveServices->SetUserId(authProvider->GetGameUserId()); }

// ---- queries -------------------------------------------------------------------------------

bool KVLogin::IsLoggedIntoSocial() { return socialNetwork && socialNetwork->IsLoggedIn(); }

bool KVLogin::IsLoggedInto(Providers provider) {
    // Each provider has its own source: Facebook asks the live session, Firebase is true only for
    // an anonymous user, and Apple goes by the logged user, which may come from the stored copy.
    switch (provider) {
        case Providers::Facebook:
            return IsLoggedIntoSocial();
        case Providers::Firebase:
            return authProvider && authProvider->IsAnonymous();
        case Providers::Apple:
            return LoggedUser_ && LoggedUser_->Provider == Providers::Apple;
        case Providers::None:
            break;
    }
    return false;
}

bool KVLogin::CanLoginInto(Providers provider) {
    switch (provider) {
        case Providers::Facebook:
            return socialSdk_ && socialSdk_->IsInitialized();
        case Providers::Firebase:
            return authProvider != nullptr;
        case Providers::Apple:
            // Needs major version 13 or later. The bridge's default version text "0" does not
            // parse as a version, so the answer there is false.
            return appleSignIn && appleSignIn->IsValidIOSVersion();
        case Providers::None:
            break;
    }
    return false;
}

// ---- logins --------------------------------------------------------------------------------

void KVLogin::Login(IKVLoginResult callback, Providers provider) {
    switch (provider) {
        case Providers::Apple:
            AppleCrossAppLogin(std::move(callback));
            return;
        case Providers::Firebase:
            LoginAnonimously(std::move(callback));
            return;
        case Providers::Facebook:
            FacebookCrossAppLogin(std::move(callback));
            return;
        case Providers::None:
            break;
    }
    // Answered directly, not through FinishLogin, so neither the flag nor the subscribers are
    // touched.
    LogError(NOT_SUPPORTED);
    if (callback) callback(false, NOT_SUPPORTED, provider);
}

void KVLogin::FacebookCrossAppLogin(IKVLoginResult callback) {
    if (!socialNetwork) {
        FinishLogin(callback, false, SOCIAL_NOT_READY, Providers::Facebook);
        return;
    }
    Self self = weak_from_this();
    // First of two stages: the social network supplies the user and its token, and FacebookLogin
    // then signs that user in with the authentication provider.
    socialNetwork->Login([self, callback](bool success, std::shared_ptr<KVLoginUser> user, const std::string& message) {
        auto me = self.lock();
        if (!me) return;
        if (!success) {
            me->FinishLogin(callback, false, message, Providers::Facebook);
            return;
        }
        me->FacebookLogin(std::move(user), callback);
    });
}

void KVLogin::FacebookLogin(std::shared_ptr<KVLoginUser> user, IKVLoginResult callback) {
    if (!user || !user->IsValid()) {
        FinishLogin(callback, false, "Invalid user: " + (user ? user->ToString() : std::string("null")),
                    Providers::Facebook);
        // The social network may still hold a session for the rejected user, so it is ended. The
        // caller has already been answered, hence the null callback.
        LogoutFromIdentityProvider(nullptr);
        return;
    }
    // Set before the login starts, so the copy saved on success carries its provider, which
    // IsLoggedInto and CheckLegacyLogin later read.
    user->Provider = Providers::Facebook;
    Self self = weak_from_this();
    authProvider->LoginWithFacebook(user->AccessTokenString, user->UserId)
        .Then([self, user, callback] {
            auto me = self.lock();
            if (!me) return;
            me->UpdateCloudSaveGameUserId();
            // Must come before the two calls below: the analytics refuse a null user, and
            // finishing the login saves LoggedUser_.
            me->LoggedUser_ = user;
            LogVerbose("Finished syncing with cloud save");
            me->SubmitCrossAppLoginAnalytics();
            me->FinishLoginWithSuccess(callback, Providers::Facebook);
        })
        .Catch([self, callback](const std::exception& e) {
            auto me = self.lock();
            if (!me) return;
            // The text is copied because the logout may answer after this handler has returned,
            // when the exception may no longer exist.
            const std::string message = ErrorText(e);
            // A half-finished social login does not stay behind.
            me->LogoutFromIdentityProvider([self, callback, message](bool, const std::string&) {
                // The caller is answered only once the logout has, and gets the error of the login
                // whatever became of the logout.
                if (auto again = self.lock()) again->FinishLoginWithError(callback, message, Providers::Facebook);
            });
        });
}

void KVLogin::AppleCrossAppLogin(IKVLoginResult callback) {
    if (!appleSignIn) {
        FinishLogin(callback, false, "Apple login error: Sign in with Apple is not available.", Providers::Apple);
        return;
    }
    Self self = weak_from_this();
    appleSignIn->Login([self, callback](const AppleSignInBridge::CallbackArgs& args) {
        auto me = self.lock();
        if (!me) return;
        // The error text is looked at before the state, since a failure from the bridge also
        // carries the state NotFound. Off iOS, the text of the bridge's exception arrives here
        // before appleSignIn->Login returns.
        if (!args.userInfo.error.empty()) {
            me->FinishLogin(callback, false, TextFormat::Format("Apple login error: {0}.", args.userInfo.error),
                            Providers::Apple);
            return;
        }
        if (args.credentialState == UserCredentialState::Authorized) {
            auto user = std::make_shared<KVLoginUser>(args.userInfo);
            LogVerbose(TextFormat::Format("User data received from Apple: {0}", user->ToString()));
            me->AppleLogin(user, callback);
            return;
        }
        // The user id is masked: it is never logged.
        me->FinishLogin(callback, false,
                        TextFormat::Format("User #{0} not authorized. Credential Status: {1}.", KVLoginUser::MASK,
                                           ToString(args.credentialState)),
                        Providers::Apple);
    });
}

void KVLogin::AppleLogin(std::shared_ptr<KVLoginUser> user, IKVLoginResult callback) {
    // Unlike in FacebookLogin, there is no social network session to end here, so reporting the
    // failure is enough.
    if (!user || !user->IsValid()) {
        FinishLogin(callback, false, "Invalid user: " + (user ? user->ToString() : std::string("null")),
                    Providers::Apple);
        return;
    }
    user->Provider = Providers::Apple;
    Self self = weak_from_this();
    authProvider->LoginWithApple(user->AccessTokenString, user->UserId)
        .Then([self, user, callback] {
            auto me = self.lock();
            if (!me) return;
            me->UpdateCloudSaveGameUserId();
            // Set only after the authentication provider has accepted the user, and before
            // finishing, which saves it. A failed login leaves the previous user in place.
            me->LoggedUser_ = user;
            LogVerbose("Finished syncing with cloud save");
            me->FinishLoginWithSuccess(callback, Providers::Apple);
        })
        .Catch([self, callback](const std::exception& e) {
            if (auto me = self.lock()) me->FinishLoginWithError(callback, ErrorText(e), Providers::Apple);
        });
}

void KVLogin::LoginAnonimously(IKVLoginResult callback) {
    if (!authProvider) {
        FinishLogin(callback, false, INSTALLATION_NOT_READY, Providers::Firebase);
        return;
    }
    Self self = weak_from_this();
    // Needs no provider user: the installation itself is the account, so nothing is validated and
    // LoggedUser_ is left alone.
    authProvider->LoginWithInstallation()
        .Then([self, callback] {
            auto me = self.lock();
            if (!me) return;
            me->UpdateCloudSaveGameUserId();
            // An anonymous game user does not replace the provider user or its stored copy.
            me->FinishLoginWithSuccess(callback, Providers::Firebase, false);
        })
        .Catch([self, callback](const std::exception& e) {
            if (auto me = self.lock()) me->FinishLoginWithError(callback, ErrorText(e), Providers::Firebase);
        });
}

// ---- logouts -------------------------------------------------------------------------------

void KVLogin::Logout(IKVLoginResult callback, Providers provider) {
    switch (provider) {
        case Providers::Facebook:
            LogoutCrossApp(std::move(callback));
            return;
        case Providers::Firebase:
            LogoutGameUser(std::move(callback));
            return;
        case Providers::Apple:
            LogoutFromApple(std::move(callback));
            return;
        case Providers::None:
            break;
    }
    FinishLogout(callback, false, LOGOUT_NOT_SUPPORTED, provider);
}

void KVLogin::LogoutCrossApp(IKVLoginResult callback) {
    // Without a social session there is nothing to end, so the logout is reported as failed and
    // the stored user is kept.
    if (!IsLoggedIntoSocial()) {
        FinishLogout(callback, false, NOT_LOGGED_INTO_FACEBOOK, Providers::Facebook);
        return;
    }
    Self self = weak_from_this();
    LogoutFromIdentityProvider([self, callback](bool success, const std::string& message) {
        if (auto me = self.lock()) me->FinishLogout(callback, success, message, Providers::Facebook);
    });
}

void KVLogin::LogoutGameUser(IKVLoginResult callback) {
    // Only the game user is signed out. LoggedUser_ and its stored copy stay, which can leave a
    // provider user without a game user, the state CheckLegacyLogin looks for at start-up.
    authProvider->LogoutGameUser();
    UpdateCloudSaveGameUserId();
    FinishLogout(callback, true, "Logged out successfully", Providers::Firebase);
}

void KVLogin::LogoutFromApple(IKVLoginResult callback) {
    LogVerbose("Logging out of Apple.");
    // The provider user goes first, then its sign-in, then the game user is changed for an
    // anonymous one. The caller is answered without waiting for that anonymous login.
    ForgetLoggedUser();
    authProvider->LogoutCrossUser();
    ChangeLoggedGameUser();
    if (callback) callback(true, "Logging out of Apple.", Providers::Apple);
}

void KVLogin::LogoutFromIdentityProvider(LogoutCallback callback) {
    LogVerbose("Logging out of Facebook.");
    Self self = weak_from_this();
    socialNetwork->Logout([self, callback](bool success, const std::string& message) {
        // Local state changes only when the social network confirms the logout; after a failure
        // the user and the stored copy remain. The callback runs either way, even if this object
        // is gone, so callers that need the object lock their own weak reference.
        if (auto me = self.lock(); me && success) {
            me->ForgetLoggedUser();
            me->authProvider->LogoutCrossUser();
            me->ChangeLoggedGameUser();
        }
        if (callback) callback(success, message);
    });
}

// The stored copy goes with the user, so a later start does not bring back a user who logged out.
void KVLogin::ForgetLoggedUser() {
    // Clear works through the user object, so it has to run before the pointer is dropped.
    if (LoggedUser_) LoggedUser_->Clear();
    LoggedUser_ = nullptr;
}

void KVLogin::ChangeLoggedGameUser() {
    // The old game user is signed out before the installation login is started, so the two never
    // overlap.
    authProvider->LogoutGameUser();
    // Not followed: its failure is the authentication module's to log.
    authProvider->LoginWithInstallation().Catch([](const std::exception&) {});
    UpdateCloudSaveGameUserId();
}

// ---- start-up ------------------------------------------------------------------------------

void KVLogin::Initialize() {
    // Separate from the constructor because weak_from_this yields nothing until a shared_ptr owns
    // the object, and the user lookup depends on it.
    CheckFacebookInitialization();
    CheckLoggedUserInitialization();
}

void KVLogin::CheckFacebookInitialization() {
    if (!socialSdk_) return;
    // An SDK that is already running is only activated; otherwise activation waits until Init
    // reports back.
    if (socialSdk_->IsInitialized()) {
        socialSdk_->ActivateApp();
        return;
    }
    // A weak reference, so a callback kept by the SDK does not keep the SDK itself alive.
    std::weak_ptr<Platform::Social::ISocialSdk> sdk = socialSdk_;
    socialSdk_->Init([sdk] {
        if (auto s = sdk.lock()) s->ActivateApp();
    });
}

void KVLogin::CheckLoggedUserInitialization() {
    // A live social session wins over the stored copy, which is read only when there is none.
    if (IsLoggedIntoSocial())
        LoadUserFromFacebook();
    else
        LoadUserFromPlayerPrefs();
    // SubmitUserIdAnalytics hands nothing on in this edition.
}

void KVLogin::LoadUserFromFacebook() {
    Self self = weak_from_this();
    socialNetwork->FetchUserData("me", [self](const std::optional<KVSocialUser>& user) {
        auto me = self.lock();
        // Without user data the current user stays as it is and the legacy check does not run.
        if (!me || !user) return;
        if (me->LoggedUser_) me->LoggedUser_->Clear();
        // With no SDK or no token, an empty token is used, and the validity check in
        // CheckLegacyLogin has to judge the resulting user.
        const auto token = me->socialSdk_ ? me->socialSdk_->CurrentAccessToken() : std::nullopt;
        me->LoggedUser_ = std::make_shared<KVLoginUser>(*user, token.value_or(Platform::Social::SocialAccessToken{}));
        LogVerbose(TextFormat::Format("LoggedUser from Facebook: {0}", me->LoggedUser_->ToString()));
        me->CheckLegacyLogin();
    });
}

void KVLogin::LoadUserFromPlayerPrefs() {
    // From here on LoggedUser_ is not null even if nothing was stored, so a non-null pointer does
    // not mean somebody is logged in; the provider and IsValid tell that.
    LoggedUser_ = std::make_shared<KVLoginUser>();
    LoggedUser_->Load();
    LogVerbose(TextFormat::Format("LoggedUser from PlayerPrefs: {0}", LoggedUser_->ToString()));
    CheckLegacyLogin();
}

void KVLogin::CheckLegacyLogin() {
    LogVerbose("Checking legacy login...");
    const std::string gameUserId = authProvider->GetGameUserId();
    const bool onApple = LoggedUser_ && LoggedUser_->Provider == Providers::Apple;
    const bool onSocial = IsLoggedIntoSocial();
    if (onApple || onSocial)
        LogVerbose(TextFormat::Format("User is currently logged on {0}.", onSocial ? "Facebook" : "Apple"));
    // Another login is needed only when a provider user exists but the game user is missing. With
    // game user "u" and a Facebook session, cloud save just gets "u"; with an empty id and the
    // same session, the code goes on below.
    if (!(gameUserId.empty() && (onApple || onSocial))) {
        LogVerbose("No need to re-log user.");
        LogVerbose("Legacy login finished.");
        UpdateCloudSaveGameUserId();
        return;
    }
    LogVerbose("User will be re-logged...");
    if (!LoggedUser_ || !LoggedUser_->IsValid()) {
        LogError("Persisted User is invalid.");
        LogVerbose("Legacy login finished.");
        return;
    }
    if (!onSocial) return;
    Self self = weak_from_this();
    // Takes the ordinary Facebook path, so subscribers hear of this login as well, and a refusal
    // by the authentication provider ends the social session.
    FacebookLogin(LoggedUser_, [self](bool success, const std::string& message, Providers provider) {
        LogVerbose(TextFormat::Format("Login with {0} {1}: {2}. ", ProviderName(provider),
                                      success ? "successfully" : "failed", message));
        LogVerbose("Legacy login finished.");
        if (auto me = self.lock(); me && success) me->UpdateCloudSaveGameUserId();
    });
}

void KVLogin::RefreshLoginStatus() {
    if (!IsLoggedIntoSocial() || isRefreshingLoginStatus) return;
    // Set before the request, because the answer may come before the call returns and must find
    // the flag to clear. While it is set, further refreshes are ignored.
    isRefreshingLoginStatus = true;
    Self self = weak_from_this();
    socialNetwork->FetchAppConnectionStatus([self](bool stillConnected, const std::string&) {
        auto me = self.lock();
        if (!me) return;
        // No caller is waiting for this logout; subscribers still learn of it through
        // FinishLogout.
        if (!stillConnected) me->Logout(nullptr, Providers::Facebook);
        me->isRefreshingLoginStatus = false;
    });
}

void KVLogin::SubmitCrossAppLoginAnalytics() {
    if (!LoggedUser_) {
        LogError("Cant send analytics for a null logged user");
        return;
    }
    Self self = weak_from_this();
    socialNetwork->GetFriends([self](const std::optional<std::vector<KVSocialUser>>& friends) {
        auto me = self.lock();
        // Without a friends list the login is not submitted at all.
        if (!me || !friends) return;
        // The pointer refers to the callback's argument and is good only during this call.
        me->socialAnalytics->LogFacebookLogin(FacebookLoginAction::LogIn, me->LoggedUser_, &*friends);
        // The user may have logged out while the friends were being fetched, so the text allows
        // for null.
        LogVerbose(TextFormat::Format("Logged user: {0}", me->LoggedUser_ ? me->LoggedUser_->ToString() : "null"));
    });
}

}  // namespace Quintara::Accounts

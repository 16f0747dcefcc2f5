/*
 * Runs KVLogin against fakes for authentication, the social SDK and Apple sign-in, with the player
 * preferences in a temporary folder. A test prepares the fakes' answers, calls the module, and
 * then reads one shared list, heard, where the caller's callback and the listeners write in the
 * order they are told. The fake authentication answers within the call, but a network logout needs
 * a few frames, so tests that wait for one must run Frames before they look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "accounts/kvlogin/KVLogin.h"
#include "accounts/social/KVSocial.h"
#include "accounts/testsupport/AccountsFixture.h"
#include "accounts/testsupport/FakeSocialSdk.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/testsupport/TempDir.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/KVException.h"

namespace Quintara::Accounts {
namespace {

using Testing::FakeSocialSdk;

// An authentication module whose answers the test sets; it answers at once.
class FakeAuth : public IAuthProvider {
public:
    // The handlers are dropped, so no authentication event reaches the module: what it learns here
    // comes from the calls it makes itself.
    int AddLoggedIntoGameAuth(std::function<void()>) override { return 1; }
    void RemoveLoggedIntoGameAuth(int) override {}
    int AddLoggedOffFromGameAuth(std::function<void()>) override { return 1; }
    void RemoveLoggedOffFromGameAuth(int) override {}
    // The two logouts clear separate state: this one leaves serverUserId alone, and
    // LogoutCrossUser leaves gameUserId alone.
    void LogoutGameUser() override {
        ++gameLogouts;
        gameUserId.clear();
        anonymous = false;
    }
    void LogoutCrossUser() override {
        ++crossLogouts;
        serverUserId.reset();
    }
    // The counter rises even when the login is rejected, and it numbers the users: the first
    // success of a fresh fake gives "anon-1". A test can thus tell a new anonymous user from one
    // it set by hand, such as "anon-old".
    KVKit::Promise<void> LoginWithInstallation() override {
        ++installations;
        if (!installationError.empty()) return Reject(installationError);
        gameUserId = "anon-" + std::to_string(installations);
        anonymous = true;
        return KVKit::Promise<void>::Resolved();
    }
    bool IsAnonymous() override { return anonymous; }
    // Token and user id are recorded before the answer is chosen, so a rejected exchange is listed
    // too.
    KVKit::Promise<void> LoginWithFacebook(const std::string& token, const std::string& userId) override {
        providerLogins.emplace_back("Facebook", token + "|" + userId);
        return ProviderAnswer();
    }
    KVKit::Promise<void> LoginWithApple(const std::string& token, const std::string& userId) override {
        providerLogins.emplace_back("Apple", token + "|" + userId);
        return ProviderAnswer();
    }
    std::string GetGameUserId() override { return gameUserId; }
    std::optional<std::string> GetServerUserId() override { return serverUserId; }
    void GetGameIdToken(IKVAuthResult callback, Providers p) override {
        callback(KVAuthResult(false, "no", "", "", p));
    }
    void GetCrossAppIdToken(IKVAuthResult callback, Providers p) override {
        callback(KVAuthResult(false, "no", "", "", p));
    }

    std::string gameUserId;
    bool anonymous = false;
    std::optional<std::string> serverUserId;
    std::string installationError;
    std::string providerError;
    int installations = 0, gameLogouts = 0, crossLogouts = 0;
    std::vector<std::pair<std::string, std::string>> providerLogins;

private:
    static KVKit::Promise<void> Reject(const std::string& message) {
        return KVKit::Promise<void>::Rejected(KVKit::KVException(message, KVKit::KVStatusCode::ERROR_OPERATION));
    }
    // A rejection leaves the ids and the anonymous flag as they were; a success replaces the game
    // user, as linking an account would, and sets the server user as well.
    KVKit::Promise<void> ProviderAnswer() {
        if (!providerError.empty()) return Reject(providerError);
        gameUserId = "game-linked";
        anonymous = false;
        serverUserId = "server-1";
        return KVKit::Promise<void>::Resolved();
    }
};

class CountingAnalytics : public ISocialAnalytics {
public:
    void LogFacebookLogin(FacebookLoginAction action, const std::shared_ptr<KVLoginUser>&,
                          const std::vector<KVSocialUser>* friends) override {
        // -1 marks a missing friends list, which differs from an empty one, recorded as 0.
        logins.emplace_back(action, friends ? static_cast<int>(friends->size()) : -1);
    }
    void LogFacebookTransaction(FacebookTransaction, const std::string&, const std::string&,
                                const std::string&) override {}
    std::vector<std::pair<FacebookLoginAction, int>> logins;
};

// A bridge that answers with a given user (a system with Sign in with Apple).
class AnsweringBridge : public AppleSignInBridge {
public:
    UserInfo answer;
    int result = 1;

protected:
    // Completes inside Login, so the whole Apple path has run when Login returns. The answer and
    // result are read at that moment and may be changed between logins.
    void LoginInternal() override { LoginCompletedCallback(result, answer); }
    std::string IOSVersion() const override { return "17.0"; }
};

using Heard = std::tuple<std::string, bool, std::string, Providers>;  // (who, success, message, provider)

// Each test gets fresh fakes and a module named login; further modules come from Make.
class KVLoginTest : public Testing::AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        Engine::Application::Configure({.dataDir = data.Path()});
        // Emptied before the module is made, so that no provider user stored by another test is
        // found at start-up.
        Engine::PlayerPrefs::DeleteAll();
        // The social network gets a counter of its own, so analytics->logins holds only what the
        // login modules report.
        social = KVSocialFactory::Create(std::make_shared<CountingAnalytics>(), sdk);
        login = Make(std::make_shared<AppleSignInBridge>());
    }
    void TearDown() override {
        // Runs while the temporary folder is still configured; after the next line the preferences
        // would no longer belong to this test.
        Engine::PlayerPrefs::DeleteAll();
        Engine::Application::Configure({});
        AccountsFixture::TearDown();
    }
    // Every module made here shares the same authentication, network, cloud save and preferences.
    // A second one therefore stands for the next start of the app, finding what the first left
    // behind.
    std::shared_ptr<KVLogin> Make(std::shared_ptr<AppleSignInBridge> bridge) {
        auto made = std::make_shared<KVLogin>(auth, social, cloudSave, analytics, std::move(bridge), sdk);
        made->AddOnLogin(
            [this](bool ok, const std::string& m, Providers p) { heard.emplace_back("OnLogin", ok, m, p); });
        made->AddOnLogout(
            [this](bool ok, const std::string& m, Providers p) { heard.emplace_back("OnLogout", ok, m, p); });
        return made;
    }
    IKVLoginResult Callback() {
        return [this](bool ok, const std::string& m, Providers p) { heard.emplace_back("callback", ok, m, p); };
    }
    // Prepares the three answers a social login uses: the SDK's token, the profile and a friends
    // list with one entry. It does not mark the SDK as logged in; a test about start-up must set
    // loggedIn and currentToken itself.
    void SocialUserReady(const std::string& id = "fb-42") {
        sdk->loginResult = {"", false, FakeSocialSdk::TokenFor(id)};
        sdk->SetMe(id, "Ana");
        sdk->graph["/me?fields=friends.fields(id,name,picture)"] = {"", false, R"({"friends":{"data":[{"id":"f1"}]}})"};
    }
    // Leaves only the stored copy, as after an earlier run; a module sees it once Initialize is
    // called.
    void StoreUser(Providers provider) {
        KVLoginUser("stored-id", "pic", "Stored", "", "stored-user", provider).Save();
    }

    Engine::Testing::TempDir data;
    std::shared_ptr<FakeAuth> auth = std::make_shared<FakeAuth>();
    std::shared_ptr<FakeSocialSdk> sdk = std::make_shared<FakeSocialSdk>();
    std::shared_ptr<KVSocial> social;
    std::shared_ptr<DisabledCloudSaveServices> cloudSave = std::make_shared<DisabledCloudSaveServices>();
    std::shared_ptr<CountingAnalytics> analytics = std::make_shared<CountingAnalytics>();
    std::shared_ptr<KVLogin> login;
    std::vector<Heard> heard;
};

// The modules here are temporaries that no shared_ptr owns, so the constructor must not call
// shared_from_this, which would throw std::bad_weak_ptr and fail the last check. That last line
// also shows that the bridge and the SDK are optional.
TEST_F(KVLoginTest, TheModuleNeedsItsFourCollaborators) {
    EXPECT_THROW(KVLogin(nullptr, social, cloudSave, analytics, nullptr, nullptr), KVKit::ArgumentNullException);
    EXPECT_THROW(KVLogin(auth, nullptr, cloudSave, analytics, nullptr, nullptr), KVKit::ArgumentNullException);
    EXPECT_THROW(KVLogin(auth, social, nullptr, analytics, nullptr, nullptr), KVKit::ArgumentNullException);
    EXPECT_THROW(KVLogin(auth, social, cloudSave, nullptr, nullptr, nullptr), KVKit::ArgumentNullException);
    EXPECT_NO_THROW(KVLogin(auth, social, cloudSave, analytics, nullptr, nullptr));
}

TEST_F(KVLoginTest, AnUnsupportedProviderAnswersOnlyTheCaller) {
    login->Login(Callback(), Providers::None);
    EXPECT_EQ(heard,
              (std::vector<Heard>{{"callback", false, "The identity provider is not supported", Providers::None}}));
    EXPECT_FALSE(login->IsLoggedIn());
    // Unlike the refused login, a refused logout reaches the listeners too, so the last entry is
    // OnLogout.
    login->Logout(Callback(), Providers::None);
    EXPECT_EQ(heard.back(),
              (Heard{"OnLogout", false, "Error on logout, the identity provider is not supported.", Providers::None}));
}

TEST_F(KVLoginTest, AnAnonymousLoginTellsTheGameUserIdAndLeavesAStoredProviderUserAlone) {
    // Must come before Initialize, which reads the stored user.
    StoreUser(Providers::Apple);
    login->Initialize();
    login->Login(Callback(), Providers::Firebase);
    const std::string ok = "Login finished successfully. Provider: Firebase";
    // The comparison covers order as well as content: the caller is answered first, then the
    // listeners.
    EXPECT_EQ(heard, (std::vector<Heard>{{"callback", true, ok, Providers::Firebase},
                                         {"OnLogin", true, ok, Providers::Firebase}}));
    EXPECT_TRUE(login->IsLoggedIn());
    EXPECT_EQ(cloudSave->UserId(), "anon-1");
    // An anonymous login has no provider user to save. Overwriting the copy would lose the Apple
    // user, so both the preferences and LoggedUser still show it.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(KVLoginUser::PROVIDER_KEY), static_cast<int>(Providers::Apple));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(KVLoginUser::USER_ID_KEY), "stored-user");
    ASSERT_TRUE(login->LoggedUser());
    EXPECT_EQ(login->LoggedUser()->Provider, Providers::Apple);

    // With the installation login rejected, its message reaches the caller unchanged, and the flag
    // set by the first login turns false again.
    heard.clear();
    auth->gameUserId.clear();
    auth->installationError = "Anonymous sign in ecountered an error.\nno network";
    login->Login(Callback(), Providers::Firebase);
    EXPECT_EQ(heard.front(), (Heard{"callback", false, auth->installationError, Providers::Firebase}));
    EXPECT_FALSE(login->IsLoggedIn());
}

TEST_F(KVLoginTest, ASocialLoginExchangesTheUsersTokenAndKeepsTheUserWithoutItsToken) {
    SocialUserReady();
    login->Login(Callback(), Providers::Facebook);
    const std::string ok = "Login finished successfully. Provider: Facebook";
    EXPECT_EQ(heard, (std::vector<Heard>{{"callback", true, ok, Providers::Facebook},
                                         {"OnLogin", true, ok, Providers::Facebook}}));
    // FakeAuth joins token and user id with a bar, so this shows that both came from the SDK's
    // token and that the exchange ran once.
    EXPECT_EQ(auth->providerLogins,
              (std::vector<std::pair<std::string, std::string>>{{"Facebook", "social-token:fb-42|fb-42"}}));
    EXPECT_EQ(cloudSave->UserId(), "game-linked");
    ASSERT_TRUE(login->LoggedUser());
    EXPECT_EQ(login->LoggedUser()->Provider, Providers::Facebook);
    EXPECT_TRUE(login->IsLoggedInto(Providers::Facebook));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(KVLoginUser::USER_ID_KEY), "fb-42");
    // The literal pins the number written to the preferences. Renumbering Providers would make
    // copies already stored load as another provider.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(KVLoginUser::PROVIDER_KEY), 1);
    // One login event with one friend, the "f1" entry from SocialUserReady.
    EXPECT_EQ(analytics->logins, (std::vector<std::pair<FacebookLoginAction, int>>{{FacebookLoginAction::LogIn, 1}}));
    EXPECT_EQ(AllLogText().find("social-token"), std::string::npos);
}

TEST_F(KVLoginTest, AFailedSocialExchangeLogsOutOfTheNetworkAndLeavesANewAnonymousGameUser) {
    SocialUserReady();
    // An anonymous player is already present, which makes the replacement visible: after the
    // failure the cloud save must hold "anon-1", not "anon-old".
    auth->gameUserId = "anon-old";
    auth->anonymous = true;
    auth->providerError = "Login with Facebook on KV Server failure. Error: 500 Detail: HTTP 500.";
    login->Login(Callback(), Providers::Facebook);
    EXPECT_TRUE(heard.empty()) << "the answer waits for the network's logout";
    Frames(3, 0.01);  // the network's logout answers once the SDK has forgotten the login
    ASSERT_FALSE(heard.empty());
    // The caller hears why the exchange failed, not how the logout that followed went.
    EXPECT_EQ(heard.front(), (Heard{"callback", false, auth->providerError, Providers::Facebook}));
    EXPECT_EQ(sdk->logouts, 1);
    EXPECT_FALSE(sdk->loggedIn);
    EXPECT_EQ(auth->crossLogouts, 1);
    EXPECT_EQ(auth->installations, 1);
    EXPECT_EQ(cloudSave->UserId(), "anon-1");
    // Dropping the user matters as much as the flag: a kept one would still carry the token of the
    // abandoned login.
    EXPECT_EQ(login->LoggedUser(), nullptr);
    EXPECT_FALSE(login->IsLoggedIn());
}

TEST_F(KVLoginTest, ASocialUserWithoutATokenIsInvalidAndLoggedOutOfTheNetwork) {
    SocialUserReady();
    // Only the token is blank. IsValid asks for both token and user id, so the user is refused
    // before authentication is called, and providerLogins stays empty.
    sdk->loginResult.AccessToken = Platform::Social::SocialAccessToken{"", "fb-42"};
    login->Login(Callback(), Providers::Facebook);
    // No frames are run first: this failure is answered at once, unlike a failed exchange, which
    // waits for the network's logout.
    ASSERT_FALSE(heard.empty());
    const auto& [who, ok, message, provider] = heard.front();
    EXPECT_FALSE(ok);
    // The text comes from KVLoginUser::ToString, so the ids and token are masked while the picture
    // and name stay readable.
    EXPECT_EQ(message,
              "Invalid user: [KVLoginUser: AccessTokenString=***, UserId=***, Id=***, "
              "PictureUrl=https://pic/fb-42, Name=Ana]");
    EXPECT_EQ(sdk->logouts, 1);
    EXPECT_TRUE(auth->providerLogins.empty());
}

TEST_F(KVLoginTest, AppleLoginsFailHereAndWhereTheyWorkTheLogoutReplacesTheGameUserQuietly) {
    login->Login(Callback(), Providers::Apple);
    // The bridge's error text is wrapped between "Apple login error: " and a full stop.
    EXPECT_EQ(heard.front(), (Heard{"callback", false, "Apple login error: You need an iOS device to use AppleLogin.",
                                    Providers::Apple}));
    EXPECT_FALSE(login->CanLoginInto(Providers::Apple));

    auto bridge = std::make_shared<AnsweringBridge>();
    bridge->answer = UserInfo("ap-1", "", "Ana", "apple-token:ap-1", "", UserDetectionStatus::LikelyReal);
    auto apple = Make(bridge);
    // The bridge reports version 17.0, which passes the check that the plain bridge fails.
    EXPECT_TRUE(apple->CanLoginInto(Providers::Apple));
    heard.clear();
    apple->Login(Callback(), Providers::Apple);
    EXPECT_EQ(heard.front(),
              (Heard{"callback", true, "Login finished successfully. Provider: Apple", Providers::Apple}));
    EXPECT_TRUE(apple->IsLoggedInto(Providers::Apple));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(KVLoginUser::PROVIDER_KEY), 3);

    heard.clear();
    apple->Logout(Callback(), Providers::Apple);
    // The list has a single entry, so the logout listeners are not told on this path; code that
    // relies on OnLogout will not notice an Apple logout.
    EXPECT_EQ(heard, (std::vector<Heard>{{"callback", true, "Logging out of Apple.", Providers::Apple}}));
    EXPECT_EQ(apple->LoggedUser(), nullptr);
    EXPECT_TRUE(apple->IsLoggedIn());  // this path keeps the flag
    // The Apple login had set "game-linked"; one logout of the cross-app user and one installation
    // login leave "anon-1" for the cloud save.
    EXPECT_EQ(auth->crossLogouts, 1);
    EXPECT_EQ(auth->installations, 1);
    EXPECT_EQ(cloudSave->UserId(), "anon-1");
    // The stored user went with it: the next start does not bring back a logged-out Apple user.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(KVLoginUser::PROVIDER_KEY));
    auto next = Make(bridge);
    next->Initialize();
    EXPECT_FALSE(next->IsLoggedInto(Providers::Apple));

    // With no error text the message is built from the credential state, which result 0 turns into
    // NotFound, and the user id is masked.
    bridge->result = 0;
    bridge->answer.error = "";
    heard.clear();
    apple->Login(Callback(), Providers::Apple);
    EXPECT_EQ(std::get<2>(heard.front()), "User #*** not authorized. Credential Status: NotFound.");
}

TEST_F(KVLoginTest, AtStartUpALostGameUserOfASocialLoginIsLoggedInAgainOnceAndAStoredAppleUserIsNot) {
    // The SDK remembers the login while FakeAuth has no game user, the state in which start-up
    // must exchange the token again.
    SocialUserReady();
    sdk->loggedIn = true;
    sdk->currentToken = FakeSocialSdk::TokenFor("fb-42");
    login->Initialize();
    EXPECT_EQ(sdk->activations, 1);
    EXPECT_EQ(auth->providerLogins.size(), 1u);
    EXPECT_EQ(cloudSave->UserId(), "game-linked");
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "Login with Facebook successfully"));

    // Now the network has no login, and the stored Apple user returns without its token. Such a
    // user fails IsValid, so start-up logs an error and the number of exchanges stays at 1.
    sdk->loggedIn = false;
    auth->gameUserId.clear();
    StoreUser(Providers::Apple);
    auto again = Make(nullptr);
    again->Initialize();
    EXPECT_EQ(auth->providerLogins.size(), 1u);
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Persisted User is invalid."));

    // A game user that is still present ends the matter: the stored user is not used for a login,
    // and the cloud save gets the existing id.
    auth->gameUserId = "anon-7";
    auto returning = Make(nullptr);
    returning->Initialize();
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "No need to re-log user."));
    EXPECT_EQ(cloudSave->UserId(), "anon-7");
    EXPECT_EQ(AllLogText().find("stored-user"), std::string::npos);
}

TEST_F(KVLoginTest, ANetworkThatNoLongerAcceptsTheLoginLogsOutAndOnlyTheLogoutListenersHear) {
    SocialUserReady();
    // A null callback is allowed; the listeners still hear the login, and the next line drops
    // their entry.
    login->Login(nullptr, Providers::Facebook);
    heard.clear();
    sdk->graph["/me?fields=id"] = {"session expired", false, R"({"error":{}})"};
    // Holding the answer keeps the first check open, so the calls that follow arrive while it is
    // still running.
    sdk->heldPaths.insert("/me?fields=id");
    login->NotifyAppResume();
    login->NotifyGotFocus();  // while the first check runs: no second one
    login->NotifyAppResume();
    // One released request for three notifications: the later two found a check in progress and
    // sent nothing.
    EXPECT_EQ(sdk->ReleaseGraph(), 1);
    // The logout caused by the refused check needs these frames to finish.
    Frames(3, 0.01);
    ASSERT_EQ(heard.size(), 1u);
    // There was no caller to answer, so the single entry is the listeners', reported as a
    // successful logout.
    EXPECT_EQ(heard[0], (Heard{"OnLogout", true, "Logged out successfully", Providers::Facebook}));
    EXPECT_FALSE(login->IsLoggedIn());
    // Not logged in any more: no further check.
    const size_t calls = sdk->graphCalls.size();
    login->NotifyGotFocus();
    EXPECT_EQ(sdk->graphCalls.size(), calls);
    // A second logout is answered with an error text instead of reaching the network again.
    login->Logout(Callback(), Providers::Facebook);
    EXPECT_EQ(std::get<2>(heard.back()), "Cannot logout from Facebook because it is not logged in");
}

}  // namespace
}  // namespace Quintara::Accounts

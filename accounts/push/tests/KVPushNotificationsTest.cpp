#include "accounts/push/KVPushNotifications.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "accounts/IAuthProvider.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/net/HttpClient.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "framework/async/MainLoopDispatcher.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/net/WebRequests.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/time/ITimer.h"
#include "platform/testsupport/ScriptedPushProvider.h"
#include "tools/backendstandin/BackendStandIn.h"
#include "tools/backendstandin/TestCertificate.h"

namespace {

using KVKit::PushNotifications::KVPushNotifications;
using Quintara::Accounts::KVAuthResult;
using Quintara::Accounts::Providers;

// The authentication module as the push module sees it: the game user of the test, whose id
// token comes from the stand-in, and the two login events, raised when the test says so.
class TestAuth : public Quintara::Accounts::IAuthProvider {
public:
    // The handle is the list size after the insert, so the first is 1 and 0 stays free to mean no
    // listener, the value the module's listener fields start with.
    int AddLoggedIntoGameAuth(std::function<void()> handler) override {
        loggedIn.push_back(std::move(handler));
        return static_cast<int>(loggedIn.size());
    }
    // Removal does nothing here, so LogIn and LogOff call every handler ever added to this object.
    void RemoveLoggedIntoGameAuth(int) override {}
    int AddLoggedOffFromGameAuth(std::function<void()> handler) override {
        loggedOff.push_back(std::move(handler));
        return static_cast<int>(loggedOff.size());
    }
    void RemoveLoggedOffFromGameAuth(int) override {}
    void LogoutGameUser() override {}
    void LogoutCrossUser() override {}
    KVKit::Promise<void> LoginWithInstallation() override { return KVKit::Promise<void>::Resolved(); }
    bool IsAnonymous() override { return true; }
    KVKit::Promise<void> LoginWithFacebook(const std::string&, const std::string&) override {
        return KVKit::Promise<void>::Resolved();
    }
    KVKit::Promise<void> LoginWithApple(const std::string&, const std::string&) override {
        return KVKit::Promise<void>::Resolved();
    }
    std::string GetGameUserId() override { return gameUserId; }
    std::optional<std::string> GetServerUserId() override { return std::nullopt; }
    // Answers inside the call itself rather than on a later frame. Each call is recorded first, so
    // failed ones show up in providers too.
    void GetGameIdToken(Quintara::Accounts::IKVAuthResult callback, Providers providerId) override {
        providers.push_back(providerId);
        if (tokenFails)
            callback(KVAuthResult(false, "no connection", "", "", providerId));
        else
            callback(KVAuthResult(true, "", idToken, gameUserId, providerId));
    }
    void GetCrossAppIdToken(Quintara::Accounts::IKVAuthResult, Providers) override {}

    // The strings are taken by value, so a test may pass this object's own gameUserId and idToken
    // to raise the event again. Both fields are set before the handlers run, because a handler may
    // ask for the user at once.
    void LogIn(std::string userId, std::string token) {
        gameUserId = std::move(userId);
        idToken = std::move(token);
        for (auto& handler : loggedIn) handler();
    }
    void LogOff() {
        // The id is cleared before the event, so a handler that asks for the user finds none. The
        // id token is left as it was.
        gameUserId.clear();
        for (auto& handler : loggedOff) handler();
    }

    std::string gameUserId;
    std::string idToken;
    bool tokenFails = false;
    std::vector<Providers> providers;
    std::vector<std::function<void()>> loggedIn, loggedOff;
};

// Retries the test fires itself: the waits asked for, and the callbacks still pending.
class ManualRetries {
public:
    // Never fires by itself. It is active from creation, because a RetryScheduler has to hand back
    // a timer that is already started, and Stop only clears the flag that FireLatest and the tests
    // read.
    class Timer : public KVKit::ITimer {
    public:
        bool IsActive() const override { return active; }
        void Start() override { active = true; }
        void Reset() override {}
        void Stop() override { active = false; }
        bool active = true;
        std::function<void()> callback;
    };

    KVPushNotifications::RetryScheduler Scheduler() {
        // The function keeps a pointer to this ManualRetries, which must therefore outlive the
        // module. Each planned retry adds one entry to waits and one to timers, so the same index
        // in both means the same retry.
        return [this](float seconds, std::function<void()> callback) {
            waits.push_back(seconds);
            auto timer = std::make_shared<Timer>();
            timer->callback = std::move(callback);
            timers.push_back(timer);
            return timer;
        };
    }
    // Fires the newest retry when it is still active; false when there is none.
    bool FireLatest() {
        if (timers.empty() || !timers.back()->active) return false;
        // A copy of the pointer is needed: the callback may plan the next retry, and that
        // push_back can move the elements of timers. The flag drops before the callback, as a
        // one-shot timer that has run out is no longer pending.
        auto timer = timers.back();
        timer->active = false;
        timer->callback();
        return true;
    }

    std::vector<float> waits;
    std::vector<std::shared_ptr<Timer>> timers;
};

// A frame loop with the main-loop dispatcher, the backend stand-in on a throw-away certificate,
// and the framework's requests pointed at it.
class KVPushNotificationsTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Engine::GameObject::Create("MainLoopDispatcher")->AddComponent<KVKit::MainLoopDispatcher>();
        // The build configuration names the backend environment.
        Engine::Resources::SetRoot(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources");
        std::string error;
        // The skip returns from SetUp at this point, so nothing below it is set. TearDown still
        // runs and has to cope with that.
        if (!Tools::MakeTestCertificate(certDir.Path(), certificate, error)) GTEST_SKIP() << error;
        Tools::BackendStandInOptions options;
        options.certificate = certificate.certificate;
        options.privateKey = certificate.privateKey;
        standIn = std::make_unique<Tools::BackendStandIn>(options);
        client = std::make_shared<Engine::HttpClient>();
        // The certificate is made for this run and no system store knows it, so the client must be
        // told to accept it.
        client->SetCaFile(certificate.certificate);
        KVKit::WebRequests::SetHttpClient(client);
        setenv(KVKit::WebRequests::DevServerUrlSetting, standIn->BaseUrl().c_str(), 1);
        setenv(KVKit::WebRequests::ProdServerUrlSetting, standIn->BaseUrl().c_str(), 1);
        // The hook holds the client weakly, so the runtime does not keep it alive after TearDown
        // lets it go.
        std::weak_ptr<Engine::HttpClient> weak = client;
        hook = runtime.AddPollHook([weak] {
            if (auto c = weak.lock()) c->Update();
        });
        auth = std::make_shared<TestAuth>();
        provider = std::make_shared<Platform::Testing::ScriptedPushProvider>();
    }
    void TearDown() override {
        push.reset();
        // The hook is still 0 when SetUp was skipped before adding it.
        if (hook) runtime.RemoveHook(hook);
        unsetenv(KVKit::WebRequests::DevServerUrlSetting);
        unsetenv(KVKit::WebRequests::ProdServerUrlSetting);
        KVKit::WebRequests::SetHttpClient(nullptr);
        client.reset();
        standIn.reset();
        FrameFixture::TearDown();
    }

    // Without an argument the scripted provider supplies the tokens. Retries go to the manual
    // scheduler, so no time has to pass for them.
    void Start(std::shared_ptr<Platform::IPushNotificationsProvider> tokenSource = nullptr) {
        push = std::make_shared<KVPushNotifications>(tokenSource ? tokenSource : provider, auth, retries.Scheduler());
        push->Initialize();
    }

    // A new anonymous game user at the stand-in, logged in: its uid.
    std::string LogInNewUser() {
        // A failed sign-up gives two empty strings. LogIn still runs with them, and the empty uid
        // returned is what a test can check.
        const auto [uid, idToken] = SignUp();
        auth->LogIn(uid, idToken);
        return uid;
    }
    // A new anonymous user of the game's project at the stand-in: its uid and id token.
    std::pair<std::string, std::string> SignUp() {
        // Signs up with a blocking client of its own, outside the framework's requests, so no
        // frames have to run for the answer.
        httplib::SSLClient signUp("127.0.0.1", standIn->Port());
        signUp.set_ca_cert_path(certificate.certificate.c_str());
        signUp.enable_server_certificate_verification(true);
        auto answer = signUp.Post("/identity/v1/projects/" + standIn->Options().gameProjectId + "/signup-anonymous",
                                  httplib::Headers{{"X-Api-Key", "key"}}, "{}", "application/json");
        if (!answer || answer->status != 200) return {};
        const auto body = nlohmann::json::parse(answer->body);
        return {body.at("uid").get<std::string>(), body.at("id_token").get<std::string>()};
    }

    int Registrations() const { return standIn->RequestCount(KVPushNotifications::REGISTER_TOKEN_PATH); }
    // Runs frames until the registrations reach n (false when they did not), then a few more.
    bool WaitForRegistrations(int n) {
        // The condition is n or more. A surplus request is caught by the settling that follows
        // together with a later exact count.
        const bool reached = Engine::Testing::RunUntilAnswered(
            runtime, [&] { return Registrations() >= n; }, 5000);
        Settle();
        // When the count was not reached, the log records are added as failures, which shows in
        // the test output what the module reported.
        if (!reached)
            for (const auto& record : KVKit::LogManagement::Records()) ADD_FAILURE() << record.Message;
        return reached;
    }
    // Frames enough for an answer in flight to be handled.
    void Settle() {
        // Both must be idle: an answer may have left the client and still be waiting in the
        // dispatcher. The extra frames let work started by that last answer run.
        Engine::Testing::RunUntilAnswered(
            runtime, [&] { return KVKit::MainLoopDispatcher::PendingCount() == 0 && client->ActiveCount() == 0; },
            5000);
        Frames(3, Engine::Testing::kFrame);
    }
    static bool AnyLogHolds(const std::string& text) {
        for (const auto& record : KVKit::LogManagement::Records())
            if (record.Message.find(text) != std::string::npos) return true;
        return false;
    }

    Engine::Testing::TempDir certDir;
    Tools::TestCertificate certificate;
    std::unique_ptr<Tools::BackendStandIn> standIn;
    std::shared_ptr<Engine::HttpClient> client;
    int hook = 0;
    std::shared_ptr<TestAuth> auth;
    std::shared_ptr<Platform::Testing::ScriptedPushProvider> provider;
    ManualRetries retries;
    std::shared_ptr<KVPushNotifications> push;
};

TEST_F(KVPushNotificationsTest, TheTokenIsPostedOnceForTheLoggedInUserAgainForANewTokenOrUserAndNeverLogged) {
    Start();
    EXPECT_EQ(provider->initializeCount, 1);
    provider->ReportToken("push-token-A");
    Settle();
    EXPECT_EQ(Registrations(), 0) << "no game user yet";

    // The token came before the user, so it is the login event that sets off the first post.
    const std::string first = LogInNewUser();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(WaitForRegistrations(1));
    const auto posted = standIn->Requests(KVPushNotifications::REGISTER_TOKEN_PATH);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].method, "POST");
    EXPECT_EQ(posted[0].Header("X-Veltro-Game-User-Id-Token"), auth->idToken);
    EXPECT_EQ(nlohmann::json::parse(posted[0].body), (nlohmann::json{{"firebase_token", "push-token-A"}}));
    EXPECT_EQ(standIn->PushToken(first), "push-token-A");
    // Exactly one id token was asked for, which also shows that the token reported before the
    // login did not ask for one.
    EXPECT_EQ(auth->providers, std::vector<Providers>{Providers::Firebase});
    // The four stored texts are written after the success.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(KVPushNotifications::LAST_SENT_TOKEN_KEY), "push-token-A");
    EXPECT_EQ(Engine::PlayerPrefs::GetString(KVPushNotifications::LAST_GAME_USER_ID_KEY), first);
    // The token being sent is emptied once it has become the last sent one.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(KVPushNotifications::TOKEN_BEING_SENT_KEY), "");

    // The same user and token again: nothing is posted.
    auth->LogIn(first, auth->idToken);
    provider->ReportToken("push-token-A");
    Settle();
    EXPECT_EQ(Registrations(), 1);
    EXPECT_TRUE(AnyLogHolds("FCM token already registered."));

    // A new token, then another game user with the same token: each is posted.
    provider->ReportToken("push-token-B");
    ASSERT_TRUE(WaitForRegistrations(2));
    EXPECT_EQ(standIn->PushToken(first), "push-token-B");
    // The token is still B, so only the changed game user can cause this third post.
    const std::string second = LogInNewUser();
    ASSERT_TRUE(WaitForRegistrations(3));
    EXPECT_EQ(standIn->PushToken(second), "push-token-B");

    // Logged off: no user, nothing sent.
    auth->LogOff();
    Settle();
    EXPECT_EQ(Registrations(), 3);
    // No registration failed in this test, so no wait was ever asked for.
    EXPECT_TRUE(retries.waits.empty());
    for (const auto& record : KVKit::LogManagement::Records()) {
        EXPECT_EQ(record.Message.find(auth->idToken), std::string::npos) << record.Message;
        EXPECT_EQ(record.Message.find(auth->idToken.empty() ? "\x01" : auth->idToken), std::string::npos);
    }
}

TEST_F(KVPushNotificationsTest, TheDummyProvidersEmptyTokenIsNeverPosted) {
    // This login happens before the module exists, so its event reaches no handler. The module
    // meets the user as one already logged in.
    LogInNewUser();
    push = KVKit::PushNotifications::KVPushNotificationsFactory::Create(auth);
    push->Initialize();
    Settle();
    // Raises the login event again for the same user, this time with the module listening.
    auth->LogIn(auth->gameUserId, auth->idToken);
    Settle();
    EXPECT_EQ(push->currentToken, "");
    EXPECT_EQ(Registrations(), 0);
    // A real token later is posted.
    push->OnTokenReceived("push-token-late");
    EXPECT_TRUE(WaitForRegistrations(1));
}

TEST_F(KVPushNotificationsTest, AFailedRegistrationIsRetriedWithADoublingWaitUntilItSucceeds) {
    Start();
    const std::string user = LogInNewUser();
    // The fault covers every path under /push/, while sign-up and the id token are not touched by
    // it.
    standIn->SetFault("/push/", Tools::Fault::Status500);
    provider->ReportToken("push-token-A");
    ASSERT_TRUE(WaitForRegistrations(1));
    EXPECT_EQ(standIn->PushToken(user), std::nullopt);
    ASSERT_EQ(retries.waits, (std::vector<float>{5.0f}));
    EXPECT_TRUE(AnyLogHolds("Error in request.\nStatus: 500"));
    // The retry fails too and waits twice as long.
    ASSERT_TRUE(retries.FireLatest());
    ASSERT_TRUE(WaitForRegistrations(2));
    EXPECT_EQ(retries.waits, (std::vector<float>{5.0f, 10.0f}));
    // An id token that cannot be had is retried as well, without a request.
    auth->tokenFails = true;
    ASSERT_TRUE(retries.FireLatest());
    Settle();
    // The count stays at 2 because the attempt ended before a request was made, yet the wait still
    // doubled from 10 to 20.
    EXPECT_EQ(Registrations(), 2);
    EXPECT_EQ(retries.waits, (std::vector<float>{5.0f, 10.0f, 20.0f}));
    EXPECT_TRUE(AnyLogHolds("Error to get auth user token: no connection"));
    // The backend answers again: the retry registers, and nothing further is planned.
    auth->tokenFails = false;
    standIn->ClearFaults();
    ASSERT_TRUE(retries.FireLatest());
    // The third request is the fourth attempt: two were answered with 500 and one had no id token.
    ASSERT_TRUE(WaitForRegistrations(3));
    EXPECT_EQ(standIn->PushToken(user), "push-token-A");
    EXPECT_EQ(retries.waits.size(), 3u);
    EXPECT_FALSE(push->RetryPending());
    // The success sets the wait back from its doubled value to 5 seconds, so a later failure
    // starts the series afresh.
    EXPECT_EQ(push->NextRetryWait(), KVPushNotifications::RETRY_FIRST_WAIT);
    // The token is now the last one sent, so reporting it again posts nothing.
    provider->ReportToken("push-token-A");
    Settle();
    EXPECT_EQ(Registrations(), 3);
}

TEST_F(KVPushNotificationsTest, ANewTokenDuringAWaitReplacesThePendingRetry) {
    Start();
    const std::string user = LogInNewUser();
    standIn->SetFault("/push/", Tools::Fault::Status500);
    provider->ReportToken("push-token-A");
    ASSERT_TRUE(WaitForRegistrations(1));
    ASSERT_EQ(retries.timers.size(), 1u);
    standIn->ClearFaults();
    // The second request comes from the new token alone, as FireLatest is never called in this
    // test.
    provider->ReportToken("push-token-B");
    ASSERT_TRUE(WaitForRegistrations(2));
    EXPECT_FALSE(retries.timers[0]->active) << "the old retry is stopped";
    EXPECT_EQ(standIn->PushToken(user), "push-token-B");
    // Still one timer: the post of B succeeded and planned no retry of its own.
    EXPECT_EQ(retries.timers.size(), 1u);
}

TEST_F(KVPushNotificationsTest, OnTheFrameworkTimersTheRetryComesAfterItsWaitOfGameTime) {
    // No scheduler is passed, so the module uses its default one on the framework's timers and
    // only running frames moves the wait on.
    push = std::make_shared<KVPushNotifications>(provider, auth);
    push->Initialize();
    const std::string user = LogInNewUser();
    standIn->SetFault("/push/", Tools::Fault::Status500);
    provider->ReportToken("push-token-A");
    ASSERT_TRUE(WaitForRegistrations(1));
    standIn->ClearFaults();
    Frames(4 * 60, Engine::Testing::kFrame);  // 4 s: still waiting
    EXPECT_EQ(Registrations(), 1);
    EXPECT_TRUE(push->RetryPending());
    // 240 and 70 frames make 310, a little over 5 seconds at 60 frames a second, which is just
    // past the first wait.
    Frames(70, Engine::Testing::kFrame);  // past 5 s
    ASSERT_TRUE(WaitForRegistrations(2));
    EXPECT_EQ(standIn->PushToken(user), "push-token-A");
    EXPECT_FALSE(push->RetryPending());
}

TEST(KVPushNotificationsArguments, MissingCollaboratorsAreRefusedByName) {
    auto provider = std::make_shared<Platform::Testing::ScriptedPushProvider>();
    auto auth = std::make_shared<TestAuth>();
    struct Case {
        std::shared_ptr<Platform::IPushNotificationsProvider> provider;
        std::shared_ptr<Quintara::Accounts::IAuthProvider> auth;
        std::string parameter;
    };
    // Each case leaves out one collaborator and supplies the other, so the name in the exception
    // can only come from the missing one. The expected names are the exception's own, and the
    // first differs from the constructor's parameter name.
    for (const auto& c :
         std::vector<Case>{{nullptr, auth, "notificationProvider"}, {provider, nullptr, "authProvider"}}) {
        try {
            KVPushNotifications module(c.provider, c.auth);
            ADD_FAILURE() << c.parameter;
        } catch (const KVKit::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.parameter);
        }
    }
}

}  // namespace

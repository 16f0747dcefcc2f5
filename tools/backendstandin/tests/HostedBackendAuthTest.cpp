// The hosted backend's client (platform/) against the in-process stand-in.
#include <sys/stat.h>

#include <future>
#include <nlohmann/json.hpp>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/LoopbackServer.h"
#include "engine/testsupport/TempDir.h"
#include "platform/HostedBackendAuth.h"
#include "tools/backendstandin/testsupport/StandInFixture.h"

namespace Tools {
namespace {

using namespace Platform;
using Json = nlohmann::json;

// Turns a callback call into a blocking one. The promise is shared because std::function needs a
// copyable callable and a promise can only be moved; sharing also keeps it alive for an answer
// that arrives after the wait has run out. The callback may run once only, since a second
// set_value throws.
template <class T>
BackendTaskResult<T> Await(const std::function<void(std::function<void(BackendTaskResult<T>)>)>& start) {
    auto promise = std::make_shared<std::promise<BackendTaskResult<T>>>();
    auto future = promise->get_future();
    start([promise](BackendTaskResult<T> result) { promise->set_value(std::move(result)); });
    // An answer that never comes turns into a Faulted result after 30 seconds, so the test fails
    // with a message instead of hanging. Time limits given to the client have to stay well below
    // this.
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        return {BackendTaskState::Faulted, T{}, "the test's wait ran out"};
    return future.get();
}

// T is named explicitly because it cannot be deduced from a lambda. Capturing by reference is
// enough here and in the two helpers below: Await calls the lambda before it returns, while the
// arguments are still alive.
BackendTaskResult<HostedBackendUser> SignInAnonymously(HostedBackendAuth& auth) {
    return Await<HostedBackendUser>([&](auto done) { auth.SignInAnonymously(std::move(done)); });
}
BackendTaskResult<HostedBackendUser> SignInWithCustomToken(HostedBackendAuth& auth, const std::string& token) {
    return Await<HostedBackendUser>([&](auto done) { auth.SignInWithCustomToken(token, std::move(done)); });
}
BackendTaskResult<std::string> GetIdToken(HostedBackendAuth& auth, bool forceRefresh) {
    return Await<std::string>([&](auto done) { auth.GetIdToken(forceRefresh, std::move(done)); });
}

// The client keeps its endpoint, default options and instances in static state, so SetUp
// configures them for each test, and a test that needs a fresh client resets and configures them
// again.
class HostedBackendAuthTest : public Testing::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        Configure();
        HostedBackendApp::SetDefaultOptions({"1:100:android:abc", "game-key", StandIn().Options().gameProjectId});
    }

    // Can be called again during a test to shorten the time limit or to undo changes to the
    // endpoint. The certificate is self-signed, so it serves as its own authority file, and the
    // state folder stays the same from call to call.
    void Configure(std::chrono::milliseconds timeLimit = std::chrono::seconds(10)) {
        HostedBackendEndpoint endpoint;
        endpoint.baseUrl = StandIn().BaseUrl();
        endpoint.caFile = Certificate().certificate.string();
        endpoint.stateFolder = (state_ / "backend").string();
        endpoint.timeLimit = timeLimit;
        HostedBackendAuth::Configure(endpoint);
    }

    // The app's instance as a new start of the game would make it: nothing in memory, the same
    // endpoint and state folder.
    std::shared_ptr<HostedBackendAuth> Restarted(const std::shared_ptr<HostedBackendApp>& app) {
        // Both are copied out before the resets below wipe them, then put back. The copy is of the
        // current endpoint, so a change the test made to it survives the restart.
        const HostedBackendEndpoint endpoint = HostedBackendAuth::Endpoint();
        const HostedBackendOptions defaults = HostedBackendApp::DefaultInstance()->Options();
        HostedBackendAuth::ResetForTesting();
        HostedBackendApp::ResetForTesting();
        HostedBackendAuth::Configure(endpoint);
        HostedBackendApp::SetDefaultOptions(defaults);
        // Without an app this gives the default instance; with one, the app is created anew under
        // its old name, since the name decides which state file is read.
        return app ? HostedBackendAuth::GetAuth(HostedBackendApp::Create(app->Options(), app->Name()))
                   : HostedBackendAuth::DefaultInstance();
    }

    // Mirrors the client's own naming: "default" gives backend/hosted-backend-default.json under
    // state_. If the client names its files differently, the checks that a file is absent would
    // pass without proving anything.
    std::filesystem::path StateFile(const std::string& appName) const {
        return state_ / "backend" / ("hosted-backend-" + appName + ".json");
    }

    // A custom token of the game project from the whole game-services exchange: social login,
    // the cross-app user's sign-in, the game login.
    std::string GameLoginToken(const std::string& socialUserId) {
        auto client = Client();
        auto login = client->Post("/auth/v3/users/actions/facebook/login",
                                  Json{{"token", "social-token:" + socialUserId}}.dump(), "application/json");
        // ASSERT can only be used in functions returning void, so each step is an EXPECT followed
        // by an early return. The caller sees the failure as an empty token.
        EXPECT_TRUE(login && login->status == 200);
        if (!login || login->status != 200) return {};
        // The app stays registered as "authServer" with its user signed in, and a test that
        // creates it again under that name finds that user.
        auto server = HostedBackendAuth::GetAuth(HostedBackendApp::Create(
            {"1:200:android:def", "cross-key", StandIn().Options().crossAppProjectId}, "authServer"));
        const auto signedIn = SignInWithCustomToken(*server, Json::parse(login->body).at("token").get<std::string>());
        EXPECT_EQ(signedIn.state, BackendTaskState::Completed) << signedIn.error;
        const auto serverToken = GetIdToken(*server, false);
        // Only the cross-app token is sent. With no game token beside it, the request names no
        // existing game user to link.
        auto game = client->Post(("/auth/v3/users/" + signedIn.value.userId + "/actions/game-login").c_str(),
                                 httplib::Headers{{"X-Veltro-Cross-App-User-Id-Token", serverToken.value}}, "{}",
                                 "application/json");
        EXPECT_TRUE(game && game->status == 200);
        if (!game || game->status != 200) return {};
        return Json::parse(game->body).at("token").get<std::string>();
    }

    // Lives as long as the test, so state written before Restarted() is still there for the
    // instance made after it.
    Engine::Testing::TempDir state_;
};

TEST_F(HostedBackendAuthTest, AnonymousSignInGivesAUserAndAnIdTokenKeptForTheNextStart) {
    // The capture starts before the first call, so the check at the end covers the sign-in, the
    // token request and the restart.
    Engine::Testing::LogCapture log;
    auto auth = HostedBackendAuth::DefaultInstance();
    ASSERT_FALSE(auth->CurrentUser());

    const auto signedIn = SignInAnonymously(*auth);
    ASSERT_EQ(signedIn.state, BackendTaskState::Completed) << signedIn.error;
    EXPECT_FALSE(signedIn.value.userId.empty());
    EXPECT_TRUE(signedIn.value.isAnonymous);
    ASSERT_TRUE(auth->CurrentUser());
    EXPECT_EQ(auth->CurrentUser()->userId, signedIn.value.userId);

    const auto token = GetIdToken(*auth, false);
    ASSERT_EQ(token.state, BackendTaskState::Completed) << token.error;
    const auto owner = StandIn().IdTokenOwner(token.value);
    ASSERT_TRUE(owner);
    EXPECT_EQ(*owner, std::make_pair(StandIn().Options().gameProjectId, signedIn.value.userId));

    // The struct keyword is needed because stat is also the name of the function called below.
    struct stat info {};
    ASSERT_EQ(::stat(StateFile("default").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others, as the file holds the user's token.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next start has the user and its token without asking the backend.
    const int requests = StandIn().RequestCount();
    auto again = Restarted(nullptr);
    ASSERT_TRUE(again->CurrentUser());
    EXPECT_EQ(again->CurrentUser()->userId, signedIn.value.userId);
    EXPECT_TRUE(again->CurrentUser()->isAnonymous);
    const auto cached = GetIdToken(*again, false);
    EXPECT_EQ(cached.value, token.value);
    EXPECT_EQ(StandIn().RequestCount(), requests);

    for (const auto& [type, line] : log.Lines()) EXPECT_EQ(line.find(token.value), std::string::npos) << line;
}

TEST_F(HostedBackendAuthTest, AGameLoginTokenSignsInOnceAndOnlyInItsProject) {
    auto game = HostedBackendAuth::DefaultInstance();
    ASSERT_EQ(SignInAnonymously(*game).state, BackendTaskState::Completed);
    const std::string token = GameLoginToken("alice");
    ASSERT_FALSE(token.empty());

    // Not in the cross-app project, and that refusal does not spend it.
    auto server = HostedBackendAuth::GetAuth(HostedBackendApp::Create(
        {"1:200:android:def", "cross-key", StandIn().Options().crossAppProjectId}, "authServer"));
    // Signed in by GameLoginToken above, so there is a current user to read. Its id is noted to
    // show that the failed sign-in does not replace it.
    const std::string serverUser = server->CurrentUser()->userId;
    const auto elsewhere = SignInWithCustomToken(*server, token);
    EXPECT_EQ(elsewhere.state, BackendTaskState::Faulted);
    EXPECT_NE(elsewhere.error.find("HTTP 401"), std::string::npos) << elsewhere.error;
    EXPECT_EQ(server->CurrentUser()->userId, serverUser);

    const auto signedIn = SignInWithCustomToken(*game, token);
    ASSERT_EQ(signedIn.state, BackendTaskState::Completed) << signedIn.error;
    EXPECT_FALSE(signedIn.value.isAnonymous);
    EXPECT_EQ(game->CurrentUser()->userId, signedIn.value.userId);
    EXPECT_FALSE(game->CurrentUser()->isAnonymous);

    // Signing out first matters: a refused sign-in keeps the current user, so without this the
    // checks for no user and no state file could not hold.
    game->SignOut();
    const auto twice = SignInWithCustomToken(*game, token);
    EXPECT_EQ(twice.state, BackendTaskState::Faulted);
    EXPECT_FALSE(game->CurrentUser());
    EXPECT_FALSE(std::filesystem::exists(StateFile("default")));

    const auto empty = SignInWithCustomToken(*game, "");
    EXPECT_EQ(empty.state, BackendTaskState::Faulted);
    EXPECT_EQ(StandIn().RequestCount("/identity/v1/projects/quintara-game/signin-custom-token"), 2);
}

TEST_F(HostedBackendAuthTest, AForcedRefreshReplacesATokenTheBackendNoLongerTakes) {
    auto auth = HostedBackendAuth::DefaultInstance();
    ASSERT_EQ(SignInAnonymously(*auth).state, BackendTaskState::Completed);
    const std::string first = GetIdToken(*auth, false).value;
    // Expires the tokens on the backend only. The client is not told, so it goes on handing out
    // the first token until a refresh is forced.
    StandIn().ExpireIdTokens();

    EXPECT_EQ(GetIdToken(*auth, false).value, first);  // still fresh as far as the client knows
    const auto fresh = GetIdToken(*auth, true);
    ASSERT_EQ(fresh.state, BackendTaskState::Completed) << fresh.error;
    EXPECT_NE(fresh.value, first);
    EXPECT_TRUE(StandIn().IdTokenOwner(fresh.value));
    EXPECT_FALSE(StandIn().IdTokenOwner(first));
    // A refresh changes the token and not the user, so the user is still anonymous afterwards.
    EXPECT_TRUE(auth->CurrentUser()->isAnonymous);

    // The refreshed token is the one kept.
    auto again = Restarted(nullptr);
    EXPECT_EQ(GetIdToken(*again, false).value, fresh.value);

    again->SignOut();
    // A forced refresh after signing out has no user to work for and must fail, not sign somebody
    // in. The restart below shows that signing out cleared the stored state too.
    const auto none = GetIdToken(*again, true);
    EXPECT_EQ(none.state, BackendTaskState::Faulted);
    EXPECT_FALSE(Restarted(nullptr)->CurrentUser());
}

TEST_F(HostedBackendAuthTest, EveryFailedSignInSaysWhyAndKeepsNothing) {
    Engine::Testing::TempDir otherCa;
    TestCertificate stranger;
    std::string error;
    ASSERT_TRUE(MakeTestCertificate(otherCa.Path(), stranger, error)) << error;

    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* expected;  // part of the error
    } cases[] = {
        {"401", [&] { StandIn().SetFault("/identity/", Fault::Status401); }, "HTTP 401"},
        {"500", [&] { StandIn().SetFault("/identity/", Fault::Status500); }, "HTTP 500"},
        {"stall past the time limit",
         [&] {
             StandIn().SetFault("/identity/", Fault::Stall);
             // The limit of 700 ms ends the request long before Await's 30 seconds, so the error
             // is the client's own and not the helper's.
             Configure(std::chrono::milliseconds(700));
         },
         "timed out"},
        {"truncated body", [&] { StandIn().SetFault("/identity/", Fault::TruncatedBody); }, "failed"},
        {"not HTTPS",
         [&] {
             auto endpoint = HostedBackendAuth::Endpoint();
             // The port is right and only the scheme is wrong, so the error must come from the
             // check of the address.
             endpoint.baseUrl = "http://127.0.0.1:" + std::to_string(StandIn().Port());
             HostedBackendAuth::Configure(endpoint);
         },
         "not an HTTPS address"},
        {"no backend",
         [&] {
             auto endpoint = HostedBackendAuth::Endpoint();
             endpoint.baseUrl.clear();
             HostedBackendAuth::Configure(endpoint);
         },
         "No hosted backend"},
        {"a certificate of another authority",
         [&] {
             auto endpoint = HostedBackendAuth::Endpoint();
             endpoint.caFile = stranger.certificate.string();
             HostedBackendAuth::Configure(endpoint);
         },
         "certificate"},
        {"no project", [&] { HostedBackendApp::SetDefaultOptions({}); }, "has no project id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture log;
        c.arrange();
        // Fetched after arrange(), so the instance is made under the broken settings of this case.
        auto auth = HostedBackendAuth::DefaultInstance();
        const auto result = SignInAnonymously(*auth);
        EXPECT_EQ(result.state, BackendTaskState::Faulted);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        EXPECT_FALSE(auth->CurrentUser());
        EXPECT_FALSE(std::filesystem::exists(StateFile("default")));
        // With no user signed in, even a token request without a forced refresh has to fail.
        EXPECT_EQ(GetIdToken(*auth, false).state, BackendTaskState::Faulted);

        // Puts everything back for the next case: held requests are let go, faults removed and
        // instances dropped. Configure() then undoes a changed address, authority or time limit,
        // and the default options replace the empty ones of the last case.
        StandIn().ReleaseStalls();
        StandIn().ClearFaults();
        HostedBackendAuth::ResetForTesting();
        HostedBackendApp::ResetForTesting();
        Configure();
        HostedBackendApp::SetDefaultOptions({"1:100:android:abc", "game-key", StandIn().Options().gameProjectId});
    }
}

TEST_F(HostedBackendAuthTest, AFailedRefreshKeepsTheUserAndItsToken) {
    auto auth = HostedBackendAuth::DefaultInstance();
    ASSERT_EQ(SignInAnonymously(*auth).state, BackendTaskState::Completed);
    const std::string token = GetIdToken(*auth, false).value;
    // Starts once the token is known, so the count at the end covers the failing refresh and the
    // restart, where an error text might have carried it.
    Engine::Testing::LogCapture log;
    StandIn().SetFault("/identity/", Fault::Status500);
    const auto refresh = GetIdToken(*auth, true);
    EXPECT_EQ(refresh.state, BackendTaskState::Faulted);
    EXPECT_NE(refresh.error.find("HTTP 500"), std::string::npos) << refresh.error;
    EXPECT_TRUE(auth->CurrentUser());
    StandIn().ClearFaults();
    // The restarted client reads the token from the state file, so getting the old one back shows
    // that the failed refresh did not overwrite it.
    EXPECT_EQ(GetIdToken(*Restarted(nullptr), false).value, token);
    EXPECT_EQ(log.Count(token), 0);
}

TEST_F(HostedBackendAuthTest, ACorruptStateFileIsKeptAsideAndTheAppStartsSignedOut) {
    // The client has not run yet, so its folder is made by hand. The text written next lacks its
    // closing brace and cannot be parsed as JSON.
    std::filesystem::create_directories(state_ / "backend");
    { std::ofstream(StateFile("default")) << "{\"uid\": 7"; }
    Engine::Testing::LogCapture log;
    auto auth = HostedBackendAuth::DefaultInstance();
    EXPECT_FALSE(auth->CurrentUser());
    EXPECT_TRUE(std::filesystem::exists(StateFile("default").string() + ".corrupt"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "kept aside"));
    ASSERT_EQ(SignInAnonymously(*auth).state, BackendTaskState::Completed);
    // The sign-in has written a new state file under the usual name, and the copy kept aside does
    // not get in its way.
    EXPECT_TRUE(Restarted(nullptr)->CurrentUser());
}

TEST_F(HostedBackendAuthTest, AnAppWithoutOptionsSaysSoOnce) {
    Engine::Testing::LogCapture log;
    auto server = HostedBackendAuth::GetAuth(HostedBackendApp::Create({}, "authServer"));
    EXPECT_EQ(SignInWithCustomToken(*server, "ct-1").state, BackendTaskState::Faulted);
    EXPECT_EQ(SignInWithCustomToken(*server, "ct-2").state, BackendTaskState::Faulted);
    // Both sign-ins fail, but the warning is logged for the first alone, so an app without options
    // does not flood the log.
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "\"authServer\" has no project id"), 1);
    EXPECT_EQ(StandIn().RequestCount("/identity/"), 0);
}

TEST_F(HostedBackendAuthTest, ATokenABackendEchoesInItsErrorIsMasked) {
    Engine::Testing::LoopbackServer echo({Certificate().certificate, Certificate().privateKey});
    echo.Post("/identity/v1/projects/quintara-game/signin-custom-token",
              [](const Engine::Testing::LoopbackRequest& request, Engine::Testing::LoopbackResponse& response) {
                  response.status = 401;
                  // The request body contains the custom token, so the error text the client
                  // receives has the token in it.
                  response.body = Json{{"error", "rejected " + request.body}}.dump();
              });
    auto endpoint = HostedBackendAuth::Endpoint();
    endpoint.baseUrl = echo.Url("");
    HostedBackendAuth::Configure(endpoint);
    const auto result = SignInWithCustomToken(*HostedBackendAuth::DefaultInstance(), "ct-secret-value");
    EXPECT_EQ(result.state, BackendTaskState::Faulted);
    EXPECT_NE(result.error.find("HTTP 401"), std::string::npos) << result.error;
    // The mask must be there as well as the token being gone. A client that dropped the backend's
    // text altogether would pass the second check alone.
    EXPECT_NE(result.error.find("***"), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find("ct-secret-value"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace Tools

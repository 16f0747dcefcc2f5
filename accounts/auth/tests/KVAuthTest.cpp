/*
 * Tests KVAuth's logins, logouts and token fetches against two scripted backends, one for the game
 * user and one for the server user. KVAuthTest builds a KVAuth from both, and Watch records how
 * and on which thread a promise ended while the tests advance frames. KVAuthProviderLoginTest adds
 * a local TLS server that plays the game-services routes; there a login goes from the provider
 * token through the exchange, the server sign-in and the game login to the game sign-in. The
 * environment variables and the HTTP client are process-wide, so TearDown clears them after each
 * test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "accounts/auth/KVAuth.h"
#include "accounts/testsupport/AccountsFixture.h"
#include "accounts/testsupport/ScriptedBackendAuth.h"
#include "engine/net/HttpClient.h"
#include "engine/testsupport/LoopbackServer.h"
#include "engine/testsupport/TempDir.h"
#include "framework/errors/KVException.h"
#include "framework/net/BackendSettings.h"
#include "framework/net/WebRequests.h"

namespace Quintara::Accounts {
namespace {

using Engine::Testing::LoopbackRequest;
using Engine::Testing::LoopbackResponse;
using Testing::ScriptedBackendAuth;
using Answer = ScriptedBackendAuth::Answer;

constexpr const char* kOptionFields[] = {"APP_ID", "API_KEY", "PROJECT_ID"};

// How one promise ended, and on which thread.
struct Outcome {
    // Set on both endings, while resolved is set on success alone, so settled without resolved
    // means a rejection.
    bool settled = false;
    bool resolved = false;
    // The rejection's text; it stays empty when the promise resolves.
    std::string message;
    std::thread::id thread;
};

// The scripted backends stay reachable as game and server, so a test can change their script and
// read their counters after auth has been built on them.
class KVAuthTest : public Testing::AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        // Two values of dev and three fields make six variables, and they exist before Make
        // initializes a KVAuth.
        for (bool dev : {false, true})
            for (const char* field : kOptionFields)
                setenv(KVKit::BackendSettings::CrossAppSetting(dev, true, field).c_str(), "value", 1);
        game = std::make_shared<ScriptedBackendAuth>("game");
        server = std::make_shared<ScriptedBackendAuth>("server");
        auth = Make(game, server);
    }
    void TearDown() override {
        for (bool dev : {false, true})
            for (const char* field : kOptionFields)
                unsetenv(KVKit::BackendSettings::CrossAppSetting(dev, true, field).c_str());
        unsetenv(KVKit::WebRequests::ProdServerUrlSetting);
        unsetenv(KVKit::WebRequests::DevServerUrlSetting);
        // auth goes first and then the backends' threads are joined, so no scripted answer is
        // still running when the base fixture is taken down.
        auth.reset();
        game->JoinThreads();
        server->JoinThreads();
        KVKit::WebRequests::SetHttpClient(nullptr);
        AccountsFixture::TearDown();
    }

    // A null argument leaves its entry in the source unset, which is how a test gets a KVAuth
    // without a backend.
    static std::shared_ptr<KVAuth> Make(std::shared_ptr<IBackendAuth> gameAuth,
                                        std::shared_ptr<IBackendAuth> serverAuth) {
        BackendAuthSource source;
        if (gameAuth) source.DefaultAuth = [gameAuth] { return gameAuth; };
        if (serverAuth)
            source.NamedAppAuth = [serverAuth](const KVServerOptions&, const std::string&) { return serverAuth; };
        auto made = KVAuthFactory::Create(source);
        made->Initialize();
        return made;
    }

    // The callbacks share ownership of the outcome, so one that fires late still writes to live
    // memory. Some tests read the outcome right after Watch returns, which needs the callbacks to
    // run at once on a promise that has already settled.
    std::shared_ptr<Outcome> Watch(KVKit::Promise<void> promise) {
        auto outcome = std::make_shared<Outcome>();
        promise
            .Then([outcome] {
                outcome->settled = outcome->resolved = true;
                outcome->thread = std::this_thread::get_id();
            })
            .Catch([outcome](const std::exception& e) {
                outcome->settled = true;
                outcome->message = e.what();
                outcome->thread = std::this_thread::get_id();
            });
        return outcome;
    }

    std::shared_ptr<ScriptedBackendAuth> game;
    std::shared_ptr<ScriptedBackendAuth> server;
    std::shared_ptr<KVAuth> auth;
};

// Each case scripts the sign-in and the token fetch that follows it. "token faulted" gets through
// the sign-in and must still reject, with the login prefix in front of the token message and no
// user left behind.
TEST_F(KVAuthTest, AnInstallationLoginSucceedsOnlyWhenTheNewUserHasATokenAndSettlesOnTheMainThread) {
    struct Case {
        const char* name;
        Answer signIn;
        Answer token;
        bool emptyToken;
        bool otherThread;
        const char* error;  // empty: resolves
    };
    // Messages are compared whole, so this must match KVAuth's text letter for letter, spelling
    // included.
    const std::string prefix = "Anonymous sign in ecountered an error.\n";
    const Case cases[] = {
        {"completed", Answer::Complete, Answer::Complete, false, false, ""},
        {"answers from a worker thread", Answer::Complete, Answer::Complete, false, true, ""},
        {"sign-in faulted", Answer::Fault, Answer::Complete, false, false, "scripted fault"},
        {"sign-in cancelled", Answer::Cancel, Answer::Complete, false, true, "The sign-in was cancelled."},
        {"token faulted", Answer::Complete, Answer::Fault, false, true,
         "[KVAuth User Token] Get User token failed. Error: scripted fault"},
        {"empty token", Answer::Complete, Answer::Complete, true, false,
         "[KVAuth User Token] Get User token failed. Error: The backend gave an empty token."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A completed case leaves a user behind, and a login with a user signed in is refused, so
        // each case has to start without one.
        game->SetUser(std::nullopt);
        game->script = {c.signIn, c.token, c.emptyToken, c.otherThread};
        int loggedIn = 0;
        const int token = auth->AddLoggedIntoGameAuth([&] { ++loggedIn; });
        auto outcome = Watch(auth->LoginWithInstallation());
        // A rejection may already have settled at this point; only a success has to wait, so the
        // check joins both flags.
        EXPECT_FALSE(outcome->settled && outcome->resolved) << "success waits for a frame";
        ASSERT_TRUE(Until([&] { return outcome->settled; }));
        // One more frame gives a doubled notification the chance to show up in loggedIn.
        Frame();
        // The listener refers to loggedIn, which ends with this pass of the loop, so it must be
        // gone before the next login could call it.
        auth->RemoveLoggedIntoGameAuth(token);
        // In the cases with otherThread set the backend answers from a worker, so this check
        // covers the hop back.
        EXPECT_EQ(outcome->thread, mainThread);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(outcome->resolved);
            EXPECT_EQ(loggedIn, 1);
            EXPECT_TRUE(auth->IsAnonymous());
            EXPECT_FALSE(auth->GetGameUserId().empty());
        } else {
            EXPECT_FALSE(outcome->resolved);
            EXPECT_EQ(outcome->message, prefix + c.error);
            EXPECT_EQ(loggedIn, 0);
            // No half-made user stays behind for the next attempt to trip over.
            EXPECT_EQ(auth->GetGameUserId(), "");
            EXPECT_TRUE(Logged(KVKit::LogLevel::Error, prefix + c.error));
        }
        // Joined here so that no thread of this case is still using the script when the next case
        // replaces it.
        game->JoinThreads();
    }
    // Checked once over all the cases: no id token may reach the log, however the login ended.
    EXPECT_EQ(AllLogText().find("id-token-"), std::string::npos);
}

TEST_F(KVAuthTest, AnInstallationLoginWhileAUserIsSignedInOrWithoutABackendIsRefusedAtOnce) {
    game->SetUser(BackendUser{"game-1", false});
    auto outcome = Watch(auth->LoginWithInstallation());
    // Read without a frame in between, so the refusal must have settled by the time Watch returns.
    // The zero count below shows that the backend was not asked.
    EXPECT_TRUE(outcome->settled);
    EXPECT_EQ(outcome->message, "Anonymous sign in ecountered an error.\nUser is Already logged in.");
    EXPECT_EQ(game->anonymousSignIns, 0);
    EXPECT_EQ(auth->GetGameUserId(), "game-1");

    // With both sources unset the login has to reject, and the queries still have to answer: an
    // empty id and not anonymous.
    auto without = Make(nullptr, nullptr);
    auto refused = Watch(without->LoginWithInstallation());
    ASSERT_TRUE(Until([&] { return refused->settled; }));
    EXPECT_EQ(refused->message, std::string("Anonymous sign in ecountered an error.\n") + KVAuth::NO_HOSTED_BACKEND);
    EXPECT_EQ(without->GetGameUserId(), "");
    EXPECT_FALSE(without->IsAnonymous());
}

TEST_F(KVAuthTest, ABackendThatNeverAnswersEndsTheLoginAtItsTimeLimitAndALateAnswerChangesNothing) {
    auth->SetBackendTimeLimit(2.0);
    game->script.signIn = Answer::Hold;
    int loggedIn = 0;
    auth->AddLoggedIntoGameAuth([&] { ++loggedIn; });
    auto outcome = Watch(auth->LoginWithInstallation());
    // 100 steps of 0.01 make 1.0 s, below the limit of 2.0, so the login must still be open.
    Frames(100, 0.01);
    EXPECT_FALSE(outcome->settled);
    // 150 more steps make 2.5 s in total, which is past the limit.
    Frames(150, 0.01);
    ASSERT_TRUE(outcome->settled);
    EXPECT_EQ(outcome->message, std::string("Anonymous sign in ecountered an error.\n") + KVAuth::TIMED_OUT);
    // Lets the one held sign-in answer after the time-out. The answer must neither reach the
    // listener nor turn the rejection into a success.
    EXPECT_EQ(game->Release(), 1);
    Frames(5, 0.01);
    EXPECT_EQ(loggedIn, 0);
    EXPECT_FALSE(outcome->resolved);
}

TEST_F(KVAuthTest, WithoutUsersTokensFailWithoutATokenAndLogoutsStillTellTheirListeners) {
    EXPECT_EQ(auth->GetGameUserId(), "");
    EXPECT_EQ(auth->GetServerUserId(), std::nullopt);
    EXPECT_FALSE(auth->IsAnonymous());
    std::vector<KVAuthResult> results;
    auth->GetGameIdToken([&](const KVAuthResult& r) { results.push_back(r); }, Providers::Facebook);
    auth->GetCrossAppIdToken([&](const KVAuthResult& r) { results.push_back(r); }, Providers::Apple);
    // Both callbacks must have run without a frame. This is an ASSERT because results[1] is read
    // below and would be out of range otherwise.
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results) {
        EXPECT_FALSE(r.Success);
        EXPECT_EQ(r.Token, "");
        EXPECT_EQ(r.UserId, "");
        EXPECT_EQ(r.Message, KVAuth::NO_USER_IS_LOGGED_IN);
    }
    EXPECT_EQ(results[1].ProviderId, Providers::Apple);

    int loggedOff = 0;
    auth->AddLoggedOffFromGameAuth([&] { ++loggedOff; });
    auth->LogoutGameUser();
    auth->LogoutCrossUser();
    // One and not two: the server user's logout does not notify the game listener.
    EXPECT_EQ(loggedOff, 1);
    EXPECT_TRUE(Logged(KVKit::LogLevel::Warning, "There is no game user logged."));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Warning, "There is no server user logged."));

    // With a user present the backend's sign-out runs as well, and the listener is told a second
    // time.
    game->SetUser(BackendUser{"game-1", true});
    auth->LogoutGameUser();
    EXPECT_EQ(game->signOuts, 1);
    EXPECT_EQ(loggedOff, 2);
}

TEST_F(KVAuthTest, ATokenFetchAnswersOnTheMainThreadWithTheUserAndMasksBothInItsText) {
    game->SetUser(BackendUser{"game-9", true});
    // The backend answers from a worker thread, so the thread check below shows that KVAuth moved
    // the answer to the main thread.
    game->script.fromOtherThread = true;
    std::optional<KVAuthResult> result;
    std::thread::id thread;
    auth->GetGameIdToken(
        [&](const KVAuthResult& r) {
            result = r;
            thread = std::this_thread::get_id();
        },
        Providers::Firebase);
    ASSERT_TRUE(Until([&] { return result.has_value(); }));
    EXPECT_EQ(thread, mainThread);
    EXPECT_TRUE(result->Success);
    EXPECT_EQ(result->Token, "id-token-game-9");
    EXPECT_EQ(result->UserId, "game-9");
    // The fields hold the real token and id, but the text shows both as ***, so a result can be
    // logged.
    EXPECT_EQ(result->ToString(), "[KVAuthResult: success=True, message=, token=***, userId=***]");
}

// ---- provider logins against a stand-in of the game-services backend -------------------------

// The game-services routes, answering as a test sets them, and what they saw.
struct GameServices {
    // Server handlers and the test share these fields, hence the mutex. Keep and Find lock it
    // themselves and std::mutex is not recursive, so call them without holding it.
    std::mutex mutex;
    int loginStatus = 200;
    std::string loginBody = R"({"token":"custom:server-1"})";
    std::string lookupBody;  // the lookup's answer; empty: 404
    int gameLoginStatus = 200;
    // The token decides who gets signed in: "custom:game-7" must end as the game user game-7.
    std::string gameLoginBody = R"({"save":"","token":"custom:game-7","game_user_id":"game-7"})";
    // Requests in the order they were kept; the list grows until a test clears it.
    std::vector<LoopbackRequest> seen;

    void Keep(const LoopbackRequest& request) {
        std::lock_guard lock(mutex);
        seen.push_back(request);
    }
    // Gives a copy of the first request with exactly this path, so the result outlives the lock.
    // The longer login paths do not count as the lookup.
    std::optional<LoopbackRequest> Find(const std::string& path) {
        std::lock_guard lock(mutex);
        for (const auto& r : seen)
            if (r.path == path) return r;
        return std::nullopt;
    }
};

class KVAuthProviderLoginTest : public KVAuthTest {
protected:
    void SetUp() override {
        KVAuthTest::SetUp();
        // A failed ASSERT leaves SetUp early, but gtest still calls TearDown, which copes with an
        // httpServer that was never made.
        ASSERT_TRUE(Engine::Testing::MakeCertificate(certs.Path() / "cert.pem", certs.Path() / "key.pem"));
        httpServer = std::make_unique<Engine::Testing::LoopbackServer>(
            Engine::Testing::LoopbackServer::TlsFiles{certs.Path() / "cert.pem", certs.Path() / "key.pem"});
        // The certificate was created just above, so the client has to get it as its CA file
        // before it can accept the connection.
        KVKit::WebRequests::HttpClient().SetCaFile(certs.Path() / "cert.pem");
        // Both settings point at the loopback server, so requests reach it whichever of the two is
        // read.
        setenv(KVKit::WebRequests::ProdServerUrlSetting, httpServer->Url("").c_str(), 1);
        setenv(KVKit::WebRequests::DevServerUrlSetting, httpServer->Url("").c_str(), 1);
        // Each handler copies this shared_ptr, so the answers stay alive as long as a handler can
        // use them.
        auto routes = services;
        httpServer->Get("/auth/v3/users", [routes](const LoopbackRequest& r, LoopbackResponse& answer) {
            // Keep comes before the lock because it takes the same mutex; the other way round
            // would deadlock.
            routes->Keep(r);
            std::lock_guard lock(routes->mutex);
            answer.status = routes->lookupBody.empty() ? 404 : 200;
            answer.body = routes->lookupBody;
        });
        for (const char* path : {"/auth/v3/users/actions/facebook/login", "/auth/v3/users/actions/apple/login"})
            httpServer->Post(path, [routes](const LoopbackRequest& r, LoopbackResponse& answer) {
                // The social exchange answers after the lookup, so that the lookup's answer decides.
                if (r.path.find("facebook") != std::string::npos) {
                    // Waits at most 200 * 5 ms = 1 s, so a login that sends no lookup still gets
                    // its answer.
                    for (int i = 0; i < 200 && !routes->Find("/auth/v3/users"); ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    // The lookup counts as seen before its answer has gone out, so this pause
                    // gives the client time to take that answer in.
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                }
                routes->Keep(r);
                std::lock_guard lock(routes->mutex);
                answer.status = routes->loginStatus;
                answer.body = routes->loginBody;
            });
        // The id in the route follows from the exchange: "custom:server-1" signs in server-1, so a
        // login that used another server user would miss this route.
        httpServer->Post("/auth/v3/users/server-1/actions/game-login",
                         [routes](const LoopbackRequest& r, LoopbackResponse& answer) {
                             routes->Keep(r);
                             std::lock_guard lock(routes->mutex);
                             answer.status = routes->gameLoginStatus;
                             answer.body = routes->gameLoginBody;
                         });
    }
    void TearDown() override {
        KVKit::WebRequests::SetHttpClient(nullptr);  // its kept-alive connections go first
        httpServer.reset();
        KVAuthTest::TearDown();
    }

    Engine::Testing::TempDir certs;
    std::unique_ptr<Engine::Testing::LoopbackServer> httpServer;
    // gtest creates a new fixture object for each test, so the answers and the seen list start
    // from their defaults.
    std::shared_ptr<GameServices> services = std::make_shared<GameServices>();
};

// The data runs from custom:server-1 to the server user server-1, its id-token-server-1, the game
// login, custom:game-7 and the game user game-7. The earlier game user's token goes along only if
// a game user exists and a social lookup does not name a different one.
TEST_F(KVAuthProviderLoginTest,
       AProviderLoginExchangesTheTokenForTheLinkedGameUserAndSendsTheGameTokenOnlyWhenItMayBeLinked) {
    struct Case {
        const char* name;
        Providers provider;
        bool gameUser;           // a game user is signed in before
        const char* lookupBody;  // the lookup's answer (social login only)
        bool gameTokenSent;
    };
    // The lookup maps a social id to its linked game. For fb-42, game-1 is the user signed in
    // here, so the token is sent; game-5 is a different user, so it is held back.
    const Case cases[] = {
        {"social, linked to this game user", Providers::Facebook, true, R"({"fb-42":{"gameId":"game-1"}})", true},
        {"social, linked to another game user", Providers::Facebook, true, R"({"fb-42":{"gameId":"game-5"}})", false},
        {"social, linked to nobody", Providers::Facebook, true, R"({"other":{}})", true},
        {"social, without a game user", Providers::Facebook, false, R"({"fb-42":{"gameId":"game-1"}})", false},
        {"Apple, nothing looked up yet", Providers::Apple, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new KVAuth for each case starts without anything the previous login left in the old
        // one.
        auth = Make(game, server);
        server->SetUser(std::nullopt);
        // The explicit std::optional gives both branches of the conditional one type; a
        // BackendUser and std::nullopt have none in common.
        game->SetUser(c.gameUser ? std::optional<BackendUser>(BackendUser{"game-1", true}) : std::nullopt);
        {
            std::lock_guard lock(services->mutex);
            // Find returns the first match, so requests kept from an earlier case would hide this
            // one's.
            services->seen.clear();
            services->lookupBody = c.lookupBody;
        }
        int loggedIn = 0;
        auth->AddLoggedIntoGameAuth([&] { ++loggedIn; });
        const bool social = c.provider == Providers::Facebook;
        auto outcome = Watch(social ? auth->LoginWithFacebook("social-token:fb-42", "fb-42")
                                    : auth->LoginWithApple("apple-token:ap-1", "ap-1"));
        ASSERT_TRUE(Until([&] { return outcome->settled; })) << "no answer";
        Frame();
        EXPECT_TRUE(outcome->resolved) << outcome->message;
        EXPECT_EQ(outcome->thread, mainThread);
        EXPECT_GE(loggedIn, 1);
        EXPECT_EQ(auth->GetGameUserId(), "game-7");
        EXPECT_FALSE(auth->IsAnonymous());
        EXPECT_EQ(auth->GetServerUserId(), "server-1");
        const auto exchange =
            services->Find(social ? "/auth/v3/users/actions/facebook/login" : "/auth/v3/users/actions/apple/login");
        // Stops here if nothing was sent, since the next line dereferences the optional.
        ASSERT_TRUE(exchange);
        EXPECT_EQ(exchange->body,
                  std::string(R"({"token":")") + (social ? "social-token:fb-42" : "apple-token:ap-1") + "\"}");
        const auto gameLogin = services->Find("/auth/v3/users/server-1/actions/game-login");
        ASSERT_TRUE(gameLogin);
        EXPECT_EQ(gameLogin->body, "{}");
        EXPECT_EQ(gameLogin->Header("X-Veltro-Cross-App-User-Id-Token"), "id-token-server-1");
        // Compares the header's presence with the case, so a token sent when it should not be
        // fails just like a missing one.
        EXPECT_EQ(gameLogin->Header("X-Veltro-Game-User-Id-Token").has_value(), c.gameTokenSent);
        if (c.gameTokenSent) {
            // The token belongs to game-1, the user from before the login, although the login ends
            // with game-7.
            EXPECT_EQ(gameLogin->Header("X-Veltro-Game-User-Id-Token"), "id-token-game-1");
        }
        EXPECT_EQ(server->customTokens.back(), "custom:server-1");
        EXPECT_EQ(game->customTokens.back(), "custom:game-7");
    }
    const std::string logs = AllLogText();
    // Prefixes such as "id-token-" and "custom:" catch the token of any user, while the plain ids
    // catch a user id logged on its own.
    for (const char* secret : {"social-token:", "apple-token:", "id-token-", "custom:", "fb-42", "game-7", "server-1"})
        EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
}

// The rows follow the order of the steps: exchange, server sign-in, game login. Each lets one step
// fail after the earlier ones have succeeded, and the expected message names that step.
TEST_F(KVAuthProviderLoginTest, EachFailingStepOfTheExchangeRejectsWithItsMessageAndSignsInNoGameUser) {
    struct Case {
        const char* name;
        Providers provider;
        int loginStatus;
        const char* loginBody;
        Answer serverSignIn;
        int gameLoginStatus;
        const char* gameLoginBody;
        const char* message;
    };
    // The first six rows stop before the game login, so their empty gameLoginBody is not reached.
    const Case cases[] = {
        {"social login 500", Providers::Facebook, 500, "{}", Answer::Complete, 200, "",
         "Login with Facebook on KV Server failure. Error: 500 Detail: HTTP 500."},
        {"Apple login 401", Providers::Apple, 401, "{}", Answer::Complete, 200, "",
         "Login with Apple on KV Server failure. Error: 401 Detail: HTTP 401."},
        {"empty body", Providers::Facebook, 200, "", Answer::Complete, 200, "",
         "Login with Facebook on KV Server failure. The response body is empty."},
        {"Apple, no token", Providers::Apple, 200, R"({"save":"x"})", Answer::Complete, 200, "",
         "Login with Apple on KV Server failure. The response has no token."},
        {"server sign-in faulted", Providers::Facebook, 200, R"({"token":"custom:server-1"})", Answer::Fault, 200, "",
         "SignInWithCustomTokenAsync encountered an error: scripted fault"},
        {"server sign-in cancelled", Providers::Apple, 200, R"({"token":"custom:server-1"})", Answer::Cancel, 200, "",
         "SignInWithCustomTokenAsync was canceled."},
        {"game login 500", Providers::Facebook, 200, R"({"token":"custom:server-1"})", Answer::Complete, 500, "",
         "Login with Firebase Game Project on KV Server failure. Error: 500 Detail: HTTP 500."},
        {"game login without token", Providers::Apple, 200, R"({"token":"custom:server-1"})", Answer::Complete, 200,
         R"({"save":""})", "Login with Firebase Game Project failed\n Error: The game login answer has no token."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->SetUser(std::nullopt);
        // Rows that get past the server sign-in leave a server user behind, so it is removed
        // before the next row.
        server->SetUser(std::nullopt);
        server->script.signIn = c.serverSignIn;
        // The counter runs on across the rows, so each row compares it with the value from just
        // before its own login.
        const int gameSignInsBefore = game->customSignIns;
        {
            std::lock_guard lock(services->mutex);
            services->loginStatus = c.loginStatus;
            services->loginBody = c.loginBody;
            services->gameLoginStatus = c.gameLoginStatus;
            services->gameLoginBody = c.gameLoginBody;
        }
        auto outcome = Watch(c.provider == Providers::Apple ? auth->LoginWithApple("apple-token:ap-1", "ap-1")
                                                            : auth->LoginWithFacebook("social-token:fb-42", "fb-42"));
        ASSERT_TRUE(Until([&] { return outcome->settled; }));
        EXPECT_FALSE(outcome->resolved);
        EXPECT_EQ(outcome->message, c.message);
        EXPECT_EQ(outcome->thread, mainThread);
        EXPECT_EQ(game->customSignIns, gameSignInsBefore);
        EXPECT_EQ(auth->GetGameUserId(), "");
        EXPECT_TRUE(Logged(KVKit::LogLevel::Error, c.message));
    }
    // An empty provider token is never sent.
    auto empty = Watch(auth->LoginWithApple("", "ap-1"));
    // Read without waiting for a frame, so this rejection has to settle before Watch returns.
    EXPECT_EQ(empty->message, "Login with Apple on KV Server failure. The provider token is empty.");
}

}  // namespace
}  // namespace Quintara::Accounts

/*
 * Runs WebRequests against servers on the local machine and checks addresses, escaping, headers,
 * time-outs, error judgement and logging. The fixture installs its own client, so in most tests
 * nothing moves until Finish calls Update; the last test removes that client to check the one
 * driven by the frame loop. Settings are given as environment variables, which the fixture clears
 * before and after each test. The client and the settings are process-wide, so each test has to
 * leave them as it found them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LoopbackServer.h"
#include "engine/testsupport/TempDir.h"
#include "framework/errors/ArgumentException.h"
#include "framework/net/WebRequests.h"
#include "framework/testsupport/LogFixture.h"

namespace KVKit {
namespace {

using Engine::Testing::LoopbackRequest;
using Engine::Testing::LoopbackResponse;
using Engine::Testing::LoopbackServer;
using Engine::Testing::MakeCertificate;

// What the server saw of the last request.
struct Seen {
    // Guards request between the server's handler, which writes it, and the test body, which reads
    // it.
    std::mutex mutex;
    LoopbackRequest request;
    void Keep(const LoopbackRequest& r) {
        std::lock_guard lock(mutex);
        request = r;
    }
    // Returns a copy, so the test can examine it after the lock is released.
    LoopbackRequest Get() {
        std::lock_guard lock(mutex);
        return request;
    }
};

class WebRequestsTest : public LogFixture {
protected:
    // The client is kept in the fixture as well, because an installed client has no poll hook and
    // the tests must update it themselves. The variables are cleared so that values from the
    // surrounding environment cannot change a result.
    void SetUp() override {
        LogFixture::SetUp();
        client = std::make_shared<Engine::HttpClient>();
        WebRequests::SetHttpClient(client);
        unsetenv(WebRequests::DevServerUrlSetting);
        unsetenv(WebRequests::ProdServerUrlSetting);
    }
    // Undoes the process-wide changes, also after a failed assertion, so that the next test starts
    // from the same state.
    void TearDown() override {
        unsetenv(WebRequests::DevServerUrlSetting);
        unsetenv(WebRequests::ProdServerUrlSetting);
        WebRequests::SetHttpClient(nullptr);
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        LogFixture::TearDown();
    }
    // Drives the client until the request is done (at most about ten seconds).
    void Finish(const WebRequests::SendOperation& request) {
        // 10000 rounds with a sleep of 1 ms each give the limit of about ten seconds.
        for (int i = 0; i < 10000 && !request->IsDone(); ++i) {
            client->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion in a helper ends only the helper: the calling test goes on with its
        // next line.
        ASSERT_TRUE(request->IsDone());
    }
    // Drops the client and its kept-alive connections, so that a test's server can stop at once.
    void CloseConnections() {
        // Both owners have to let go, the static state in WebRequests and the fixture. The client
        // member is null afterwards, so Finish cannot be used any more in that test.
        WebRequests::SetHttpClient(nullptr);
        client.reset();
    }
    // Everything the framework log and the engine console received.
    std::string AllLogText() const {
        std::string text;
        // Both places are collected, because a line could reach one of them without the other.
        for (const auto& r : LogManagement::Records()) text += r.Source + " " + r.Message + "\n";
        for (const auto& [type, line] : console.Lines()) text += line + "\n";
        return text;
    }

    std::shared_ptr<Engine::HttpClient> client;
};

TEST_F(WebRequestsTest, BaseHeaderHoldsTheFourConstantEntriesInOrder) {
    // Written out again here on purpose: a changed, added or reordered entry in the constant makes
    // the comparison fail.
    const WebRequests::RequestHeader expected = {
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"X-Veltro-Bundle-Id", Engine::Application::Identifier()},
        {"X-Varnoth-Auth-Migrated", "true"},
    };
    EXPECT_EQ(WebRequests::baseHeader, expected);
}

TEST_F(WebRequestsTest, BackendAddressJoinsBaseAndPathUnchanged) {
    setenv(WebRequests::DevServerUrlSetting, "https://dev.example.test", 1);
    setenv(WebRequests::ProdServerUrlSetting, "https://prod.example.test/", 1);  // trailing slash dropped
    struct Case {
        const char* path;
        bool dev;
        const char* expected;
    };
    // The "dlc" case pins down that no slash is inserted, and the last case that a slash at the
    // end of the path is kept while the one of the base address is dropped.
    const Case cases[] = {
        {"/auth/v3/users?x=1", true, "https://dev.example.test/auth/v3/users?x=1"},
        {"", true, "https://dev.example.test"},
        {"dlc", true, "https://dev.example.testdlc"},
        {"/dlc/v1/dlcs/", false, "https://prod.example.test/dlc/v1/dlcs/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WebRequests::GenerateKVServerUrl(c.path, c.dev), c.expected);
    }
    EXPECT_EQ(WebRequests::GetKVServerUrl(false), "https://prod.example.test");
}

TEST_F(WebRequestsTest, MissingOrPlainHttpBaseAddressIsRefused) {
    struct Case {
        const char* name;
        const char* value;  // null: unset
    };
    const Case cases[] = {{"unset", nullptr},
                          {"empty", ""},
                          {"plain http", "http://dev.example.test"},
                          {"no host", "https://"},
                          {"other scheme", "ftp://dev.example.test"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value)
            setenv(WebRequests::DevServerUrlSetting, c.value, 1);
        else
            unsetenv(WebRequests::DevServerUrlSetting);
        // The base address comes back empty, so only the path is left.
        EXPECT_EQ(WebRequests::GenerateKVServerUrl("/auth/v3/users", true), "/auth/v3/users");
        const Log last = LastRecord();
        EXPECT_EQ(last.Level, LogLevel::Warning);
        EXPECT_NE(last.Message.find(WebRequests::DevServerUrlSetting), std::string::npos);
        // Null cannot be searched for, and an empty text is found in any message, so both are left
        // out of this check.
        if (c.value && *c.value) {
            EXPECT_EQ(last.Message.find(c.value), std::string::npos);  // the value is not logged
        }
    }
    // Such a request fails visibly instead of going anywhere.
    auto request = WebRequests::GetRequestKVServer("/auth/v3/users", WebRequests::baseHeader, nullptr, true, 5);
    // The path alone is no complete address, so the request must still finish, and finish with an
    // error.
    Finish(request);
    EXPECT_TRUE(WebRequests::HasError(*request));
}

TEST_F(WebRequestsTest, PathSegmentsArePercentEncoded) {
    struct Case {
        const char* segment;
        const char* expected;
    };
    // The expected texts cover both sides of the rule: unreserved characters stay, all other bytes
    // become %XX. A percent sign is escaped too, so "100%" gives "100%25" and text that is already
    // escaped would be escaped again.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a/b", "a%2Fb"},
        {"?x=1&y#z", "%3Fx%3D1%26y%23z"},
        {"100%", "100%25"},
        {"+:@!$'()*,;", "%2B%3A%40%21%24%27%28%29%2A%2C%3B"},
        {"\xC3\xA9", "%C3%A9"},  // UTF-8 bytes each escaped
        {"a\r\nb", "a%0D%0Ab"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"...", "..."},
        {"../x", "..%2Fx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        EXPECT_EQ(WebRequests::EscapePathSegment(c.segment), c.expected);
    }
    // The length is given because a text built from the bare literal would end at the NUL and hold
    // only "a".
    EXPECT_EQ(WebRequests::EscapePathSegment(std::string("a\0b", 3)), "a%00b");
}

TEST_F(WebRequestsTest, HasErrorJudgesStatusAndTransport) {
    LoopbackServer server;
    // 399 and 400 lie on either side of the limit; 304 shows that a redirect-class status is not
    // judged an error.
    const int statuses[] = {200, 204, 304, 399, 400, 404, 500, 503};
    for (int status : statuses) {
        server.Get("/status/" + std::to_string(status),
                   [status](const LoopbackRequest&, LoopbackResponse& r) { r.status = status; });
    }
    for (int status : statuses) {
        SCOPED_TRACE(status);
        // With empty headers and no callback, the result is read from the returned request alone.
        auto request = WebRequests::GetRequest(server.Url("/status/" + std::to_string(status)), {}, nullptr, 5);
        Finish(request);
        EXPECT_EQ(request->Result().statusCode, status);
        EXPECT_EQ(WebRequests::HasError(*request), status >= 400);
    }

    // Refused connection: a port nothing listens on any more.
    std::string closedUrl;
    {
        // The server exists only inside this block: its address is taken while it listens and used
        // after it has gone.
        LoopbackServer gone;
        closedUrl = gone.Url("/x");
    }
    auto refused = WebRequests::GetRequest(closedUrl, {}, nullptr, 5);
    // The client has not been updated since the request was made, so there is no answer, and
    // HasError counts that as an error.
    EXPECT_TRUE(WebRequests::HasError(*refused));  // no answer yet
    Finish(refused);
    EXPECT_TRUE(WebRequests::HasError(*refused));
    EXPECT_EQ(refused->Result().error, Engine::HttpErrorKind::CouldNotConnect);
    CloseConnections();
}

TEST_F(WebRequestsTest, TimeoutEndsTheRequestAndCallsBackOnce) {
    LoopbackServer server;
    // This path gives no answer until ReleaseStalls, so only the time-out of one second can end
    // the request.
    server.Stall("/slow");
    int calls = 0;
    Engine::HttpErrorKind error = Engine::HttpErrorKind::None;
    const auto started = std::chrono::steady_clock::now();
    auto request = WebRequests::GetRequest(
        server.Url("/slow"), WebRequests::baseHeader,
        [&](Engine::HttpRequest& r) {
            ++calls;
            error = r.Result().error;
            EXPECT_TRUE(WebRequests::HasError(r));
        },
        1);
    Finish(request);
    // Lets the held handler go, so that the server can stop at the end of the test.
    server.ReleaseStalls();
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, Engine::HttpErrorKind::Timeout);
    // The lower limit is a little under the second asked for, to allow for timer differences; the
    // upper one shows that the time-out ended the wait and not the ten-second limit of Finish.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(5));
    // Further updates after the end must not report the same request again.
    for (int i = 0; i < 5; ++i) client->Update();
    EXPECT_EQ(calls, 1);
    CloseConnections();
}

TEST_F(WebRequestsTest, BackendPostOverHttpsSendsBaseAndCallerHeadersAndUtf8Body) {
    Engine::Testing::TempDir dir;
    // The certificate is made for this run, so the client has to be told to accept it as an
    // authority; the system's store does not know it.
    const auto cert = dir / "cert.pem", key = dir / "key.pem";
    if (!MakeCertificate(cert, key)) GTEST_SKIP() << "the openssl command is not available";
    LoopbackServer server(LoopbackServer::TlsFiles{cert, key});
    client->SetCaFile(cert);
    // The backend methods take HTTPS addresses only, which is why this test needs a TLS server
    // where the others use a plain one.
    setenv(WebRequests::DevServerUrlSetting, server.Url("").c_str(), 1);
    Seen seen;
    server.Post("/auth/v3/users", [&](const LoopbackRequest& r, LoopbackResponse& out) {
        seen.Keep(r);
        out.status = 201;
        out.body = R"({"ok":true})";
    });

    WebRequests::RequestHeader header = WebRequests::baseHeader;
    header.emplace_back("Authorization", "Bearer id-token-123");
    // Differs from the base entry "Accept" only in case, to check that names are compared without
    // regard to case and that the later value wins.
    header.emplace_back("accept", "application/vnd.test+json");  // replaces the base entry of that name
    // The name holds one character of two bytes and one of three, so a conversion or a length
    // counted in characters would show in the received body.
    const std::string body = "{\"name\":\"Zo\xC3\xAB \xE2\x9C\x93\"}";
    std::string answer;
    auto request = WebRequests::PostRequestKVServer(
        "/auth/v3/users", body, header, [&](Engine::HttpRequest& r) { answer = r.Result().body; }, true, 5);
    Finish(request);

    // Fatal, since the checks below make sense only if an answer arrived.
    ASSERT_FALSE(WebRequests::HasError(*request)) << request->Result().errorMessage;
    EXPECT_EQ(request->Result().statusCode, 201);
    EXPECT_EQ(answer, R"({"ok":true})");
    // One copy is taken, so all the checks below look at the same request.
    const LoopbackRequest got = seen.Get();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.body, body);
    EXPECT_EQ(got.Header("Content-Type"), "application/json");
    EXPECT_EQ(got.Header("Accept"), "application/vnd.test+json");
    EXPECT_EQ(got.Header("X-Veltro-Bundle-Id"), Engine::Application::Identifier());
    EXPECT_EQ(got.Header("X-Varnoth-Auth-Migrated"), "true");
    EXPECT_EQ(got.Header("Authorization"), "Bearer id-token-123");
    // The shared base header is untouched by the caller's copy.
    EXPECT_EQ(WebRequests::baseHeader.size(), 4u);
    CloseConnections();
}

TEST_F(WebRequestsTest, BackendGetWithoutCallbackStillRuns) {
    LoopbackServer server;
    Seen seen;
    // The server decodes the escaped segment back to the caller's value.
    server.Get("/dlc/v1/dlcs/pack 1/x", [&](const LoopbackRequest& r, LoopbackResponse&) { seen.Keep(r); });
    // The space travels as "pack%201"; the handler above is registered under the decoded path, so
    // it is reached only if the escaping was right.
    auto request =
        WebRequests::GetRequest(server.Url("/dlc/v1/dlcs/" + WebRequests::EscapePathSegment("pack 1") + "/x"),
                                WebRequests::baseHeader, nullptr, 5);
    Finish(request);
    EXPECT_FALSE(WebRequests::HasError(*request));
    // The handler sets no status, so 200 is the server's own default.
    EXPECT_EQ(request->Result().statusCode, 200);
    EXPECT_EQ(seen.Get().method, "GET");
    EXPECT_EQ(seen.Get().Header("Accept"), "application/json");
    CloseConnections();
}

TEST_F(WebRequestsTest, HeaderTheTransportCannotCarryIsRefusedBeforeSending) {
    LoopbackServer server;
    server.Post("/x", [](const LoopbackRequest&, LoopbackResponse&) {});
    struct Case {
        const char* name;
        std::string headerName, value;
    };
    // Three bad values and two bad names. The NUL case needs its length: 14 characters of text,
    // the NUL and the "x" make 16.
    const Case cases[] = {
        {"line break in value", "Authorization", "Bearer secret-token-1\r\nX-Injected: 1"},
        {"bare line feed", "Authorization", "secret-token-2\nX: y"},
        {"nul in value", "Authorization", std::string("secret-token-3\0x", 16)},
        {"colon in name", "X-Bad:Name", "v"},
        {"empty name", "", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequests::RequestHeader header = WebRequests::baseHeader;
        header.emplace_back(c.headerName, c.value);
        bool called = false;
        // Caught by hand instead of with EXPECT_THROW, because the parameter name and the message
        // are examined as well.
        try {
            WebRequests::PostRequest(
                server.Url("/x"), "{}", header, [&](Engine::HttpRequest&) { called = true; }, 5);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "requestHeader");
            // The message may name the header but must not hold any part of its value.
            EXPECT_EQ(std::string(e.what()).find("secret-token"), std::string::npos);
        }
        // Gives a request that had been sent by mistake the chance to get through, so that the
        // checks for none mean something.
        for (int i = 0; i < 20; ++i) client->Update();
        EXPECT_FALSE(called);
    }
    // Nothing is waiting in the client, and the server was never asked, in any of the cases.
    EXPECT_EQ(client->ActiveCount(), 0u);
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(WebRequestsTest, TokensNeverReachTheLog) {
    // One token goes through each way a request can end here: an error status, a time-out, a
    // failed connection, a missing base address and a refused header.
    const std::string token = "eyJ-secret-id-token-abc";
    LoopbackServer server;
    server.Get("/missing-user", [](const LoopbackRequest&, LoopbackResponse& r) { r.status = 404; });
    server.Stall("/slow");
    WebRequests::RequestHeader header = WebRequests::baseHeader;
    header.emplace_back("Authorization", "Bearer " + token);

    Finish(WebRequests::GetRequest(server.Url("/missing-user"), header, nullptr, 5));
    Finish(WebRequests::GetRequest(server.Url("/slow"), header, nullptr, 1));
    server.ReleaseStalls();
    // Nothing is expected to listen on this port, so the connection fails.
    Finish(WebRequests::PostRequest("http://127.0.0.1:1/", "{}", header, nullptr, 5));
    Finish(WebRequests::GetRequestKVServer("/auth", header, nullptr, true, 5));  // no base address set
    // The line break makes the value invalid, so this request throws before it is sent, with the
    // token in the refused value.
    header.emplace_back("X-Token", token + "\r\n");
    EXPECT_THROW(WebRequests::GetRequest(server.Url("/missing-user"), header, nullptr, 5), ArgumentException);

    // On failure the whole log is printed, to show which line held the token.
    EXPECT_EQ(AllLogText().find(token), std::string::npos) << AllLogText();
    CloseConnections();
}

TEST_F(WebRequestsTest, InternetStatusFollowsReachability) {
    struct Case {
        Engine::NetworkReachability reachability;
        InternetStatus expected;
    };
    // Both kinds of connection count as online; only NotReachable is offline.
    const Case cases[] = {
        {Engine::NetworkReachability::NotReachable, InternetStatus::Offline},
        {Engine::NetworkReachability::ReachableViaCarrierDataNetwork, InternetStatus::Online},
        {Engine::NetworkReachability::ReachableViaLocalAreaNetwork, InternetStatus::Online},
    };
    for (const Case& c : cases) {
        // Process-wide state; TearDown sets it back to the local network.
        Engine::Application::SetInternetReachability(c.reachability);
        EXPECT_EQ(WebRequests::GetInternetStatus(), c.expected);
    }
}

TEST_F(WebRequestsTest, OpenURLHandsTheAddressToTheSystem) {
    std::vector<std::string> opened;
    // Stands in for the system's handler, so no browser is opened. It refers to the local list and
    // is therefore removed again before the test ends.
    Engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    WebRequests web;
    // Called through the interface, to check that the override is the one reached.
    IWebRequests& asInterface = web;
    asInterface.OpenURL("https://store.example.test/app?id=1");
    Engine::Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.test/app?id=1"});
}

TEST_F(WebRequestsTest, WithoutAnInstalledClientTheFrameLoopDrivesRequests) {
    // Takes out the client that SetUp installed, so that the next request makes one of its own.
    WebRequests::SetHttpClient(nullptr);
    LoopbackServer server;
    server.Get("/ping", [](const LoopbackRequest&, LoopbackResponse& r) { r.body = "pong"; });
    // Has to exist before the request is made: HttpClient looks for the current frame loop at that
    // moment, and without one no hook would be added.
    Engine::Runtime runtime;
    std::string answer;
    auto request = WebRequests::GetRequest(
        server.Url("/ping"), {}, [&](Engine::HttpRequest& r) { answer = r.Result().body; }, 5);
    // Nothing here calls Update, so the request can finish only through the poll hook that the
    // frame loop runs.
    EXPECT_TRUE(Engine::Testing::RunUntilAnswered(runtime, [&] { return request->IsDone(); }));
    EXPECT_EQ(answer, "pong");
    WebRequests::SetHttpClient(nullptr);  // ends the client made for the frame loop
}

}  // namespace
}  // namespace KVKit

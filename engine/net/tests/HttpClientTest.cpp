/*
 * Exercises HttpClient end to end against a loopback server: answers, time-outs, refused
 * connections, aborts, progress and the moment at which completion handlers run. Tests send shared
 * requests and then call Update() frame by frame, since nothing moves between those calls.
 * Outcomes are read from the request afterwards, while handlers mostly count or record their calls
 * in locals of the test body. The last test needs neither client nor server, as it checks the
 * header list of a request alone.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/testsupport/LoopbackServer.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Testing::LoopbackRequest;
using Testing::LoopbackResponse;
using Testing::LoopbackServer;

// Gives each test a fresh server with its routes and a fresh client, so request counts and active
// transfers start from zero.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/json", [](const LoopbackRequest&, LoopbackResponse& r) {
            r.body = R"({"level":7})";
            r.contentType = "application/json";
        });
        // Echoes the body and reports the request headers the test looks for.
        server.Post("/echo", [](const LoopbackRequest& in, LoopbackResponse& r) {
            r.body = in.body;
            r.headers.emplace_back("X-Echo-Token", in.Header("X-Token").value_or("<none>"));
            r.headers.emplace_back("X-Echo-Content-Type", in.Header("Content-Type").value_or("<none>"));
        });
        server.Get("/fail", [](const LoopbackRequest&, LoopbackResponse& r) {
            r.status = 500;
            r.body = "boom";
        });
        server.Get("/big", [](const LoopbackRequest&, LoopbackResponse& r) { r.body.assign(kBigSize, 'x'); });
        server.Post("/size",
                    [](const LoopbackRequest& in, LoopbackResponse& r) { r.body = std::to_string(in.body.size()); });
        // Requests to this path stay open, which the time-out, abort and shutdown tests depend on.
        server.Stall("/stall");
    }

    // Drives the client as the frame loop would, until the request is done or the frame budget runs out.
    bool RunUntilDone(const HttpRequest& request, int maxFrames = 3000) {
        // The frame budget keeps a transfer that never ends from hanging the test run: 3000 frames
        // with a 1 ms sleep give it at least 3 seconds. A request that is already done gets no
        // further Update().
        for (int frame = 0; frame < maxFrames && !request.IsDone(); ++frame) {
            client.Update();
            if (!request.IsDone()) std::this_thread::sleep_for(1ms);
        }
        // False means the budget ran out; callers wrap this in ASSERT_TRUE so that they stop
        // before reading an unfinished result.
        return request.IsDone();
    }

    // 4194304 bytes, used for both the download and the upload of the progress test.
    static constexpr std::size_t kBigSize = 4 * 1024 * 1024;
    // Declared before the client and therefore destroyed after it, so transfers still running at
    // the end of a test are shut down while the server exists.
    LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, AnswersCarryStatusHeadersAndBody) {
    struct Case {
        const char* name;
        HttpMethod method;
        std::string path;
        std::string body;
        HttpHeaders headers;
        long status;
        std::string expectedBody;
        // Only these headers are looked up; others in the answer do not matter.
        std::vector<std::pair<std::string, std::string>> expectedHeaders;
    };
    // The 404 and 500 rows share the expectation of no transport error with the 200 rows, because
    // an HTTP error status is still a complete answer. The first row looks for "content-type" in
    // lower case, which relies on the lookup ignoring case.
    const std::vector<Case> cases = {
        {"get json", HttpMethod::Get, "/json", "", {}, 200, R"({"level":7})", {{"content-type", "application/json"}}},
        {"post echo",
         HttpMethod::Post,
         "/echo",
         R"({"a":"é"})",
         {{"X-Token", "abc 123"}, {"Content-Type", "application/json"}},
         200,
         R"({"a":"é"})",
         {{"X-Echo-Token", "abc 123"}, {"X-Echo-Content-Type", "application/json"}}},
        // A raw body goes without an invented content type.
        {"post without content type",
         HttpMethod::Post,
         "/echo",
         "raw",
         {},
         200,
         "raw",
         {{"X-Echo-Token", "<none>"}, {"X-Echo-Content-Type", "<none>"}}},
        {"empty post", HttpMethod::Post, "/echo", "", {}, 200, "", {}},
        {"missing path", HttpMethod::Get, "/nowhere", "", {}, 404, "not found", {}},
        {"server error", HttpMethod::Get, "/fail", "", {}, 500, "boom", {}},
    };
    // The cases run one after another on the same client, so each also shows that the client is
    // still usable after the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<HttpRequest>(c.method, server.Url(c.path));
        request->body = c.body;
        request->headers = c.headers;
        request->totalTimeout = 5s;
        client.Send(request);
        ASSERT_TRUE(RunUntilDone(*request));
        const HttpResult& result = request->Result();
        EXPECT_EQ(result.error, HttpErrorKind::None) << result.errorMessage;
        EXPECT_FALSE(result.HasTransportError());
        EXPECT_EQ(result.statusCode, c.status);
        EXPECT_EQ(result.body, c.expectedBody);
        // A missing header gives an empty optional, which compares unequal to the expected string,
        // so it is reported as a failure without being dereferenced.
        for (const auto& [name, value] : c.expectedHeaders) EXPECT_EQ(result.FindHeader(name), value) << name;
    }
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, StalledServerTimesOutAfterTheTotalTimeout) {
    auto request = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/stall"));
    request->totalTimeout = 300ms;
    // Taken before Send() so that the whole life of the request is measured, on a clock that does
    // not jump when the system time is changed.
    const auto start = std::chrono::steady_clock::now();
    client.Send(request);
    ASSERT_TRUE(RunUntilDone(*request));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(request->Result().error, HttpErrorKind::Timeout);
    EXPECT_FALSE(request->Result().errorMessage.empty());
    // The bounds are loose on purpose of timing noise: 20 ms below the 300 ms limit still passes,
    // an immediate failure does not, and 2 seconds leaves room for a slow machine.
    EXPECT_GE(elapsed, 280ms);
    EXPECT_LT(elapsed, 2s);
}

TEST_F(HttpClientTest, RefusedPortIsAConnectionError) {
    int closedPort = 0;
    {
        // The port is read while this server lives and used after the closing brace has destroyed
        // it, so the address is a real local port with no listener left.
        LoopbackServer gone;
        closedPort = gone.Port();
    }
    auto request =
        std::make_shared<HttpRequest>(HttpMethod::Get, "http://127.0.0.1:" + std::to_string(closedPort) + "/json");
    request->totalTimeout = 5s;
    client.Send(request);
    ASSERT_TRUE(RunUntilDone(*request));
    EXPECT_EQ(request->Result().error, HttpErrorKind::CouldNotConnect);
    // No answer arrived, so the status keeps its initial 0.
    EXPECT_EQ(request->Result().statusCode, 0);
    EXPECT_FALSE(request->Result().errorMessage.empty());
}

TEST_F(HttpClientTest, AbortWhileWaitingForTheServerCompletesOnceAsAborted) {
    auto request = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/stall"));
    int calls = 0;
    // Capturing locals by reference works because handlers run only inside Update(), which this
    // body calls itself.
    request->onCompleted = [&](HttpRequest& done) {
        ++calls;
        EXPECT_TRUE(done.IsDone());
    };
    client.Send(request);
    // Waits until the server has counted the request, so that the abort below hits a transfer
    // waiting for its answer and not one still connecting.
    for (int frame = 0; frame < 2000 && server.RequestCount() == 0; ++frame) {
        client.Update();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(server.RequestCount(), 1);
    ASSERT_TRUE(request->IsRunning());
    // Abort() only sets a flag; the state stays Running until the next Update() acts on it.
    request->Abort();
    EXPECT_FALSE(request->IsDone());  // the abort, too, is delivered by Update
    client.Update();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result().error, HttpErrorKind::Aborted);
    EXPECT_EQ(calls, 1);
    // Aborting a finished request must neither change its outcome nor call the handler a second
    // time.
    request->Abort();
    client.Update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.ActiveCount(), 0u);
}

// Both transfers run at once on one client, so this also covers Update() advancing several
// requests in the same frame.
TEST_F(HttpClientTest, ProgressReachesTheBodySizeBothWays) {
    auto download = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/big"));
    auto upload = std::make_shared<HttpRequest>(HttpMethod::Post, server.Url("/size"));
    upload->body.assign(kBigSize, 'y');
    client.Send(download);
    client.Send(upload);
    // Carries the count over from the previous frame, to check that progress never goes backwards.
    std::uint64_t lastSeen = 0;
    for (int frame = 0; frame < 5000 && !(download->IsDone() && upload->IsDone()); ++frame) {
        client.Update();
        const std::uint64_t now = download->Progress().bytesDownloaded;  // readable mid-transfer
        EXPECT_GE(now, lastSeen);
        EXPECT_LE(now, kBigSize);
        lastSeen = now;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(download->IsDone());
    ASSERT_TRUE(upload->IsDone());
    EXPECT_EQ(download->Result().body.size(), kBigSize);
    EXPECT_EQ(download->Progress().bytesDownloaded, kBigSize);
    // The total is 0 while the size is unknown, so equality here shows that the announced size was
    // picked up.
    EXPECT_EQ(download->Progress().downloadTotal, kBigSize);
    // The answer is the server's own count of the bytes it received, "4194304", which checks the
    // upload independently of the client's progress figures.
    EXPECT_EQ(upload->Result().body, std::to_string(kBigSize));
    EXPECT_EQ(upload->Progress().bytesUploaded, kBigSize);
}

// Whatever the outcome, even one known at once, the completion comes from a later Update, exactly once.
TEST_F(HttpClientTest, CompletionIsNeverDeliveredInsideSend) {
    struct Case {
        const char* name;
        std::string url;
        HttpHeaders headers;
        bool abortAtOnce;
        HttpErrorKind expected;
    };
    // The line break would turn one header value into two header lines, and the colon would end
    // the header name early; both requests must fail with Other. The file address is refused
    // because only http and https are accepted.
    const std::vector<Case> cases = {
        {"answered", server.Url("/json"), {}, false, HttpErrorKind::None},
        {"header with a line break",
         server.Url("/json"),
         {{"X-Bad", "a\r\nX-Injected: b"}},
         false,
         HttpErrorKind::Other},
        {"header name with a colon", server.Url("/json"), {{"X-Bad:", "a"}}, false, HttpErrorKind::Other},
        {"file address", "file:///etc/hostname", {}, false, HttpErrorKind::Other},
        {"aborted before any frame", server.Url("/json"), {}, true, HttpErrorKind::Aborted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is shared by all cases, so its count is compared with the value before this
        // case and not with zero.
        const int requestsBefore = server.RequestCount();
        auto request = std::make_shared<HttpRequest>(HttpMethod::Get, c.url);
        request->headers = c.headers;
        request->totalTimeout = 5s;
        int calls = 0;
        request->onCompleted = [&](HttpRequest&) { ++calls; };
        client.Send(request);
        // Set after Send() but before any Update(), so the transfer ends without having contacted
        // the server.
        if (c.abortAtOnce) request->Abort();
        EXPECT_EQ(calls, 0);
        // Even a request that is bound to fail counts as running until an Update() delivers its
        // error.
        EXPECT_TRUE(request->IsRunning());
        ASSERT_TRUE(RunUntilDone(*request));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(request->Result().error, c.expected) << request->Result().errorMessage;
        if (c.expected != HttpErrorKind::None) {
            EXPECT_FALSE(request->Result().errorMessage.empty());
            EXPECT_EQ(server.RequestCount(), requestsBefore);  // nothing reached the server
        }
    }
}

TEST_F(HttpClientTest, RequestSentFromACompletionHandlerCompletesInALaterUpdate) {
    // Both fail before reaching the transport, so each outcome is known in the first Update that sees it.
    auto first = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/json"));
    first->headers = {{"X-Bad", "\n"}};
    auto second = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/json"));
    second->headers = {{"X-Bad", "\n"}};
    // The handlers record the frame number they run in; -1 would mean that a handler was never
    // called.
    int frame = 0, firstFrame = -1, secondFrame = -1;
    first->onCompleted = [&](HttpRequest&) {
        firstFrame = frame;
        client.Send(second);
        // If this call were carried out, the second request could complete in frame 0 and the
        // check for frame 1 below would fail.
        client.Update();  // a nested Update is ignored
    };
    second->onCompleted = [&](HttpRequest&) { secondFrame = frame; };
    client.Send(first);
    // The shared counter is the loop variable itself. Frame 0 completes the first request, whose
    // handler sends the second; frame 1 completes that one and the loop ends.
    for (frame = 0; frame < 10 && !second->IsDone(); ++frame) client.Update();
    EXPECT_EQ(firstFrame, 0);
    EXPECT_EQ(secondFrame, 1);
}

TEST_F(HttpClientTest, EveryCompletionIsDeliveredWhenAHandlerThrows) {
    auto throwing = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/json"));
    auto other = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/json"));
    // Aborting before Send() sets the flag on an idle request, and it is kept, so both requests
    // are ready to complete in the same Update().
    throwing->Abort();
    other->Abort();
    throwing->onCompleted = [](HttpRequest&) { throw std::runtime_error("handler"); };
    bool otherCalled = false;
    other->onCompleted = [&](HttpRequest&) { otherCalled = true; };
    client.Send(throwing);
    client.Send(other);
    // The exception reaches the caller of Update(), but the other handler must have run by then
    // and neither request may remain active.
    EXPECT_THROW(client.Update(), std::runtime_error);
    EXPECT_TRUE(otherCalled);
    EXPECT_EQ(client.ActiveCount(), 0u);
}

// Covers a null request and a second Send() both while the request runs and after it is done. The
// refused calls must leave the transfer and its result untouched, hence the final status check.
TEST_F(HttpClientTest, ARequestIsSentOnlyOnce) {
    EXPECT_THROW(client.Send(nullptr), std::invalid_argument);
    auto request = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/json"));
    client.Send(request);
    EXPECT_THROW(client.Send(request), std::logic_error);
    ASSERT_TRUE(RunUntilDone(*request));
    EXPECT_THROW(client.Send(request), std::logic_error);
    EXPECT_EQ(request->Result().statusCode, 200);
}

TEST_F(HttpClientTest, ClientShutdownEndsRunningRequestsAsAbortedWithoutCallingBack) {
    auto request = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/stall"));
    bool called = false;
    request->onCompleted = [&](HttpRequest&) { called = true; };
    {
        // A separate client is needed because the fixture's client lives until after the test
        // body. The request is held outside this block, so its final state can be read once the
        // client is gone.
        HttpClient shortLived;
        shortLived.Send(request);
        shortLived.Update();
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result().error, HttpErrorKind::Aborted);
    EXPECT_FALSE(called);
}

// The third call matches "Accept" despite its case: the value is replaced, while the first
// spelling and the position ahead of X-Id stay.
TEST(HttpRequestTest, SetHeaderReplacesByNameWithoutRegardToCaseAndKeepsOrder) {
    HttpRequest request(HttpMethod::Get, "http://127.0.0.1/");
    request.SetHeader("Accept", "text/plain");
    request.SetHeader("X-Id", "1");
    request.SetHeader("accept", "application/json");
    EXPECT_EQ(request.headers, (HttpHeaders{{"Accept", "application/json"}, {"X-Id", "1"}}));
}

}  // namespace
}  // namespace Engine

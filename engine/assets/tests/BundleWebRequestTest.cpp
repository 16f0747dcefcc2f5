/*
 * Tests downloading bundles over HTTP together with the version cache, against a server on the
 * local machine. A request is created with a version hash and a checksum, sent through the client,
 * and completed while the runtime's frames run. Depending on the hash, it is answered from the
 * cache or by the server, and only content that passes its checks may stay cached. Request counts
 * and the cache's own state show which way was taken.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWebRequest.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/tests/BundleTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/LoopbackServer.h"

using namespace Engine;

namespace {

// The routes are added in the constructor body, when all members exist, since their handlers use
// bundle and mutex, which are declared after the server.
struct WebFixture : ::testing::Test {
    Engine::Testing::LogCapture log;
    Testing::TempDir dir;
    Testing::LoopbackServer server;
    Runtime runtime;
    HttpClient client;
    BundleCache cache{dir / "cache"};
    const std::string bundle = AssetsTest::ZipBytes({{"config.txt", "downloaded"}});
    const Hash128 version{0x1234, 0x5678};
    // Guards seenHeader, which the server's handler writes and the test body reads.
    std::mutex mutex;
    std::string seenHeader;

    WebFixture() {
        // Every frame has to pump the client; without this hook, waiting on the runtime would not
        // move a transfer forward.
        runtime.AddPollHook([this] { client.Update(); });
        server.Get("/pack", [this](const Testing::LoopbackRequest& req, Testing::LoopbackResponse& res) {
            std::lock_guard lock(mutex);
            seenHeader = req.Header("Content-Type").value_or("");
            res.body = bundle;
            res.contentType = "application/octet-stream";
        });
        server.Get("/missing",
                   [](const Testing::LoopbackRequest&, Testing::LoopbackResponse& res) { res.status = 404; });
        server.Get("/truncated", [this](const Testing::LoopbackRequest&, Testing::LoopbackResponse& res) {
            // Cuts into the 22-byte end record, so the body arrives as a complete response but is
            // not a readable archive.
            res.body = bundle.substr(0, bundle.size() - 8);
        });
    }

    bool WaitFor(const std::function<bool()>& condition) { return Testing::RunUntilAnswered(runtime, condition); }

    // Sends a request and runs frames until it is done, so callers can look at the result
    // directly. The header must be set before sending.
    std::shared_ptr<BundleWebRequest> Fetch(const std::string& path, Hash128 hash, std::uint32_t crc) {
        auto request = BundleWebRequest::GetAssetBundle(server.Url(path), hash, crc);
        request->SetRequestHeader("Content-Type", "application/octet-stream");
        request->SendWebRequest(client, cache);
        // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(WaitFor([&] { return request->IsDone(); })) << path;
        return request;
    }
};

}  // namespace

TEST_F(WebFixture, DownloadsOnceThenServesTheVersionFromTheCache) {
    auto first = Fetch("/pack", version, AssetsTest::Crc(bundle));
    ASSERT_EQ(first->result(), BundleWebResult::Success) << first->error();
    EXPECT_FALSE(first->fromCache());
    EXPECT_EQ(first->responseCode(), 200);
    EXPECT_EQ(first->downloadProgress(), 1.0f);
    EXPECT_EQ(first->downloadedBytes(), bundle.size());
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(seenHeader, "application/octet-stream");
    }
    ASSERT_TRUE(first->assetBundle());
    // The bundle takes its name from the last part of the address.
    EXPECT_EQ(first->assetBundle()->name(), "pack");
    EXPECT_EQ(first->assetBundle()->LoadAsset<TextAsset>("config")->text(), "downloaded");
    EXPECT_TRUE(cache.IsVersionCached(server.Url("/pack"), version));

    // Remembered so that the next fetch can be shown to cause no traffic at all.
    const int requests = server.RequestCount();
    auto second = Fetch("/pack", version, AssetsTest::Crc(bundle));
    ASSERT_EQ(second->result(), BundleWebResult::Success) << second->error();
    EXPECT_TRUE(second->fromCache());
    EXPECT_EQ(server.RequestCount(), requests);

    // Without a valid hash the cache is bypassed.
    auto uncached = Fetch("/pack", Hash128(), 0);
    EXPECT_EQ(uncached->result(), BundleWebResult::Success);
    // Exactly one more request, although the same address is already cached under a valid version.
    EXPECT_EQ(server.RequestCount(), requests + 1);
}

TEST_F(WebFixture, FailuresCompleteWithoutABundleAndStoreNothing) {
    struct Case {
        const char* path;
        std::uint32_t crc;
        BundleWebResult result;
        const char* errorPart;
    };
    // Covers an error status, a good archive with the wrong checksum, and a broken archive with
    // the checksum left out as 0.
    const std::vector<Case> cases = {
        {"/missing", 0, BundleWebResult::ProtocolError, "HTTP error 404"},
        {"/pack", AssetsTest::Crc(bundle) + 1, BundleWebResult::DataProcessingError, "CRC32 mismatch"},
        {"/truncated", 0, BundleWebResult::DataProcessingError, "not a valid bundle archive"},
    };
    for (const auto& c : cases) {
        auto request = Fetch(c.path, version, c.crc);
        EXPECT_EQ(request->result(), c.result) << c.path;
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << c.path << ": " << request->error();
        EXPECT_FALSE(request->assetBundle()) << c.path;
        // The version is valid, so a successful download would have been stored under it.
        EXPECT_FALSE(cache.IsVersionCached(server.Url(c.path), version)) << c.path;
    }
    // Nothing is expected to listen on port 1, so the connection itself fails and there is no HTTP
    // status to report.
    auto refused = BundleWebRequest::GetAssetBundle("http://127.0.0.1:1/pack", version);
    refused->SendWebRequest(client, cache);
    ASSERT_TRUE(WaitFor([&] { return refused->IsDone(); }));
    EXPECT_EQ(refused->result(), BundleWebResult::ConnectionError);
}

TEST_F(WebFixture, ACachedCopyFailingItsChecksumIsDroppedAndFetchedAgain) {
    // The eviction form: asking for a cached version with a checksum it cannot have.
    ASSERT_TRUE(cache.Store(server.Url("/pack"), version, bundle));
    // The checksum fails for the cached copy and again for the fresh download, so the request
    // fails and the version is gone from the cache.
    auto evict = Fetch("/pack", version, 0xFFFFFFFFu);
    EXPECT_EQ(evict->result(), BundleWebResult::DataProcessingError);
    EXPECT_FALSE(cache.IsVersionCached(server.Url("/pack"), version));

    // A damaged copy heals: it is replaced by a good download.
    ASSERT_TRUE(cache.Store(server.Url("/pack"), version, "garbage"));
    // Here the checksum fits the server's content, so only the stored copy is rejected and the
    // download takes its place.
    auto healed = Fetch("/pack", version, AssetsTest::Crc(bundle));
    EXPECT_EQ(healed->result(), BundleWebResult::Success) << healed->error();
    EXPECT_FALSE(healed->fromCache());
    // The cache must now hold the downloaded bytes, not just any entry for this version.
    EXPECT_EQ(cache.Read(server.Url("/pack"), version), std::optional<std::string>(bundle));
}

TEST_F(WebFixture, AbortAndTimeoutEndAStalledDownload) {
    server.Stall("/stall", bundle);
    auto aborted = BundleWebRequest::GetAssetBundle(server.Url("/stall"), version);
    aborted->SendWebRequest(client, cache);
    // Waits until the server has seen the request, so that the abort hits a transfer under way and
    // not one still to be sent.
    WaitFor([&] { return server.RequestCount() > 0; });
    EXPECT_FALSE(aborted->IsDone());
    EXPECT_EQ(aborted->downloadProgress(), 0.0f);
    aborted->Abort();
    // The end of an aborted request is also awaited through frames, as it need not be done when
    // Abort returns.
    ASSERT_TRUE(WaitFor([&] { return aborted->IsDone(); }));
    EXPECT_EQ(aborted->result(), BundleWebResult::ConnectionError);
    EXPECT_EQ(aborted->error(), "Request aborted");

    auto late = BundleWebRequest::GetAssetBundle(server.Url("/stall"), version);
    // Has to be set before sending, so that it applies to this transfer.
    late->timeout = 1;
    late->SendWebRequest(client, cache);
    ASSERT_TRUE(WaitFor([&] { return late->IsDone(); }));
    EXPECT_EQ(late->error(), "Request timeout");
    EXPECT_FALSE(cache.IsVersionCached(server.Url("/stall"), version));
    server.ReleaseStalls();

    // A request can be sent only once, even after it has ended in a failure; trying again needs a
    // new object.
    EXPECT_THROW(late->SendWebRequest(client, cache), std::logic_error);
}

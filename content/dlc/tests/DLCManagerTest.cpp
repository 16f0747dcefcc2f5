#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/dlc/DLCAnalytics.h"
#include "content/dlc/DLCFetchRequest.h"
#include "content/dlc/DLCManager.h"
#include "content/testsupport/DLCTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Time.h"
#include "framework/errors/ArgumentNullException.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Accounts::Providers;
using Quintara::Content::DLCManager;
using Quintara::Content::DLCMetadata;
using Quintara::Content::DLCRequest;
using Tools::Fault;

const fs::path kPackage = fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" / "pkg-animals";

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DLCManagerTest : public ContentTest::DLCFixture {
protected:
    // Cached records name a host of their own.
    void SetUp() override {
        DLCFixture::SetUp();
        setenv(DLCManager::BundleHostsSetting, "cache.test", 1);
    }
    ~DLCManagerTest() override { unsetenv(DLCManager::BundleHostsSetting); }

    // Asks for the record of the name and notes the answer under it, in the order answers come.
    void AskRecord(const std::string& name) {
        dlc->Fetch(name, "", DLCManager::MetadataCallback([this, name](std::optional<DLCMetadata> record) {
                       answers.push_back(name + (record ? "=record" : "=none"));
                   }));
    }
    DLCMetadata Cached(const std::string& name) {
        DLCMetadata record(name, "https://cache.test/bundles/" + name, "bundle", "0123456789abcdef0123456789abcdef", 10,
                           10, "17", "crc32");
        WriteRecord(CachedRecords() / (name + ".json"), record);
        return record;
    }

    // The record the module answers with.
    std::optional<DLCMetadata> AskOnce(const std::string& name) {
        std::optional<DLCMetadata> got;
        bool answered = false;
        dlc->Fetch(name, DLCManager::MetadataCallback([&](std::optional<DLCMetadata> record) {
                       got = std::move(record);
                       answered = true;
                   }));
        EXPECT_TRUE(RunUntil([&] { return answered; }));
        return got;
    }
    // The stand-in serving "pkg-a", and the module's requests routed to it with a valid token.
    bool StartStandIn() {
        std::string error;
        standIn = ContentTest::StandIn::Start(certDir.Path(), error);
        if (!standIn) return false;
        standIn->AddContent("pkg-a", kPackage);
        auth->token = standIn->SignUp();
        route = std::make_unique<ContentTest::BackendRoute>(runtime, standIn->server->BaseUrl(),
                                                            standIn->certificate.certificate);
        return !auth->token.empty();
    }
    void TearDown() override {
        route.reset();
        standIn.reset();
        DLCFixture::TearDown();
    }

    std::vector<std::string> answers;
    Engine::Testing::TempDir certDir;
    std::unique_ptr<ContentTest::StandIn> standIn;
    std::unique_ptr<ContentTest::BackendRoute> route;
};

TEST_F(DLCManagerTest, MissingCollaboratorsAreNamed) {
    auto name = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const KVKit::ArgumentNullException& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(name([&] { DLCManager(nullptr, analytics); }).find("objectSerializer"), std::string::npos);
    EXPECT_NE(
        name([&] { DLCManager(std::make_shared<ContentTest::JsonOnlySerializer>(), nullptr); }).find("dlcAnalytics"),
        std::string::npos);
    EXPECT_NE(name([&] { DLCRequest(nullptr, analytics, "a", "", nullptr); }).find("dlc"), std::string::npos);
    EXPECT_NE(name([&] { DLCRequest(dlc, nullptr, "a", "", nullptr); }).find("dlcAnalytics"), std::string::npos);
}

// Requests made while there is no game user wait for one login and then go on in the order they
// were made, whatever the login's outcome; the next request without a user starts a new login.
TEST_F(DLCManagerTest, RequestsWithoutAGameUserShareOneLoginAndRunInTheirOrder) {
    auth->gameUserId.clear();
    auth->tokenSuccess = false;
    AskRecord("pkg-a");
    AskRecord("pkg-b");
    Frames(5, 0.1);
    ASSERT_EQ(login->held.size(), 1u);
    EXPECT_EQ(login->providers, (std::vector<Providers>{Providers::Firebase}));
    EXPECT_EQ(auth->tokenRequests, 0);
    AskRecord("pkg-c");
    Frames(5, 0.1);
    EXPECT_EQ(login->held.size(), 1u);
    EXPECT_TRUE(answers.empty());

    login->Answer(false);
    Frames(5, 0.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"pkg-a=none", "pkg-b=none", "pkg-c=none"}));
    EXPECT_EQ(auth->tokenRequests, 3);

    AskRecord("pkg-d");
    Frames(3, 0.1);
    EXPECT_EQ(login->held.size(), 1u);
    EXPECT_EQ(login->providers.size(), 2u);
}

// A login or a token that never answers holds nobody for longer than its time limit, and a late
// answer changes nothing.
TEST_F(DLCManagerTest, ALoginOrATokenThatNeverAnswersEndsAtItsTimeLimit) {
    auth->gameUserId.clear();
    auth->tokenSuccess = false;
    Cached("pkg-a");
    AskRecord("pkg-a");
    Frames(static_cast<int>(DLCManager::LOGIN_TIME_LIMIT_IN_SECONDS) - 2, 1.0);
    EXPECT_TRUE(answers.empty());
    Frames(4, 1.0);
    EXPECT_EQ(answers, (std::vector<std::string>{"pkg-a=record"}));
    EXPECT_TRUE(console.Contains("The login for content requests timed out"));
    login->Answer(true);
    Frames(3, 1.0);
    EXPECT_EQ(answers.size(), 1u);

    answers.clear();
    auth->gameUserId = "game-user-1";
    auth->autoAnswer = false;
    AskRecord("pkg-a");
    Frames(static_cast<int>(DLCManager::TOKEN_TIME_LIMIT_IN_SECONDS) + 2, 1.0);
    EXPECT_EQ(answers, (std::vector<std::string>{"pkg-a=record"}));
    EXPECT_TRUE(console.Contains(Engine::LogType::Error, "the game id token did not come in time"));
    auth->AnswerToken(true, "late-token");
    Frames(3, 1.0);
    EXPECT_EQ(answers.size(), 1u);
}

// Without a token the backend is not asked (it could only refuse): the cached record is used.
TEST_F(DLCManagerTest, AFailedTokenFetchSendsNoRequestAndUsesTheCachedRecord) {
    if (!StartStandIn()) GTEST_SKIP() << "no stand-in (the openssl command is not available)";
    const auto cached = Cached("pkg-a");
    auth->tokenSuccess = false;
    std::optional<DLCMetadata> got;
    bool answered = false;
    dlc->Fetch("pkg-a", DLCManager::MetadataCallback([&](std::optional<DLCMetadata> record) {
                   got = std::move(record);
                   answered = true;
               }));
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_EQ(got, cached);
    EXPECT_EQ(standIn->server->RequestCount("/dlc/"), 0);
    EXPECT_TRUE(console.Contains(Engine::LogType::Error, "Failed fetching metadata of dlc [pkg-a]: no game id token"));
}

// An answer that is an error or not a usable record falls back on the cached record; the events
// carry the status and the error as the server sent them.
TEST_F(DLCManagerTest, BackendErrorsAndUnusableAnswersFallBackOnTheCachedRecord) {
    if (!StartStandIn()) GTEST_SKIP() << "no stand-in (the openssl command is not available)";
    struct Case {
        const char* name;
        Fault fault;
        const char* status;
        const char* logged;
    };
    const Case cases[] = {
        {"500", Fault::Status500, "500", "Failed fetching metadata of dlc [pkg-a] with error: 500"},
        {"404", Fault::Status404, "404", "Failed fetching metadata of dlc [pkg-a] with error: 404"},
        {"hostile name", Fault::HostileName, "200", "names the content '../x', not 'pkg-a'"},
        {"other host", Fault::OtherHost, "200", "which may not serve bundles"},
    };
    auto cached = Cached("pkg-a");
    for (const auto& c : cases) {
        standIn->server->SetFault("/dlc/", c.fault);
        analytics->metadata.clear();
        EXPECT_EQ(AskOnce("pkg-a"), cached) << c.name;
        EXPECT_TRUE(console.Contains(Engine::LogType::Error, c.logged)) << c.name;
        ASSERT_EQ(analytics->metadata.size(), 1u) << c.name;
        EXPECT_EQ(analytics->metadata[0].httpStatus, c.status) << c.name;
        // The server's own error text, as it sent it.
        if (std::string(c.status) != "200") {
            EXPECT_EQ(analytics->metadata[0].errorCode.rfind("{\"error\"", 0), 0u) << analytics->metadata[0].errorCode;
        }
    }
    EXPECT_EQ(standIn->server->Requests("/dlc/").back().Header("x-veltro-game-user-id-token"), auth->token);
    EXPECT_EQ(analytics->metadata[0].dlcName, "pkg-a");

    // With nothing cached there is no record.
    fs::remove(CachedRecords() / "pkg-a.json");
    EXPECT_FALSE(AskOnce("pkg-a"));
}

// A 200 whose record lacks integrity_algorithm is no record: the cached one is used.
TEST_F(DLCManagerTest, ASuccessWithoutAValidRecordUsesTheCachedRecord) {
    Engine::Testing::LoopbackServer::TlsFiles tls{certDir / "cert.pem", certDir / "key.pem"};
    if (!Engine::Testing::MakeCertificate(tls.certificate, tls.privateKey)) GTEST_SKIP() << "no openssl command";
    Engine::Testing::LoopbackServer server(tls);
    server.Get("/dlc/v1/dlcs/pkg-a/download",
               [](const Engine::Testing::LoopbackRequest&, Engine::Testing::LoopbackResponse& response) {
                   response.body = R"({"dlc_name":"pkg-a","url":"https://cache.test/b","content_type":"b",
                       "content_id":"0123456789abcdef0123456789abcdef","dlc_size":1,"raw_size":1,"integrity":"17"})";
               });
    ContentTest::BackendRoute backend(runtime, server.Url(""), tls.certificate);
    const auto cached = Cached("pkg-a");
    std::optional<DLCMetadata> got;
    bool answered = false;
    dlc->Fetch("pkg-a", DLCManager::MetadataCallback([&](std::optional<DLCMetadata> record) {
                   got = std::move(record);
                   answered = true;
               }));
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_EQ(got, cached);
    EXPECT_TRUE(console.Contains(Engine::LogType::Error,
                                 "Server returned success (200 OK) but no valid metadata of dlc [pkg-a] was found"));
    EXPECT_TRUE(console.Contains("Getting metadata from cache."));
    ASSERT_EQ(analytics->metadata.size(), 1u);
    EXPECT_EQ(analytics->metadata[0].httpStatus, "200");
}

// Content that ships with the app loads from its files: no login, no token, no download.
TEST_F(DLCManagerTest, PackagedContentLoadsFromTheAppsFilesOnTheMainThread) {
    const std::string bytes = Bytes(kPackage);
    ASSERT_FALSE(bytes.empty());
    fs::create_directories(StreamingAssets() / "bundles");
    fs::copy_file(kPackage, StreamingAssets() / "bundles" / "pkg-local");
    DLCMetadata record("pkg-local", "bundles/pkg-local", "bundle", "0123456789abcdef0123456789abcdef",
                       static_cast<std::int64_t>(bytes.size()), static_cast<std::int64_t>(bytes.size()),
                       std::to_string(Engine::BundleReader::Crc32(bytes)), "crc32");
    WriteRecord(StreamingAssets() / "google" / "pkg-local.json", record);
    auto spoilt = record;
    spoilt.DlcName = "pkg-badcrc";
    spoilt.Integrity = "17";
    WriteRecord(StreamingAssets() / "google" / "pkg-badcrc.json", spoilt);
    int raised = 0;
    dlc->OnFetchAssetBundle.Subscribe([&](std::shared_ptr<Engine::AssetBundle>) { ++raised; });

    auto fetched = FetchBundle("pkg-local");
    ASSERT_TRUE(fetched.answered);
    EXPECT_EQ(fetched.answers, 1);
    EXPECT_TRUE(fetched.onMainThread);
    ASSERT_TRUE(fetched.bundle);
    EXPECT_TRUE(fetched.bundle->LoadAsset<Engine::TextAsset>("LevelConfig/levelId_30.json"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(auth->tokenRequests, 0);
    EXPECT_TRUE(login->held.empty());
    EXPECT_TRUE(analytics->downloads.empty());
    EXPECT_FALSE(fs::exists(CachedRecords() / "pkg-local.json"));

    fetched = FetchBundle("pkg-badcrc");
    EXPECT_TRUE(fetched.answered);
    EXPECT_FALSE(fetched.bundle);
    EXPECT_EQ(raised, 2);
    // No record anywhere: absent, and the reason is told.
    auth->tokenSuccess = false;
    fetched = FetchBundle("pkg-nowhere");
    EXPECT_TRUE(fetched.answered);
    EXPECT_FALSE(fetched.bundle);
    EXPECT_TRUE(console.Contains(Engine::LogType::Error, "Can't find metadata for dlc: pkg-nowhere"));
}

// A download whose bytes stop coming is aborted by the watchdog: between one and two of its
// periods after the last movement, whatever the download's own time limit.
TEST_F(DLCManagerTest, TheWatchdogAbortsADownloadThatStopsMoving) {
    if (!StartStandIn()) GTEST_SKIP() << "no stand-in (the openssl command is not available)";
    standIn->server->SetFault("/bundles/", Fault::Stall);
    // Timed from the start of the download (the metadata's round trip takes frames of its own).
    double start = -1;
    bool answered = false;
    std::shared_ptr<Engine::AssetBundle> bundle;
    auto request = dlc->Fetch("pkg-a", [&](std::shared_ptr<Engine::AssetBundle> b) {
        bundle = std::move(b);
        answered = true;
    });
    request->FetchedMetadataCallback().Subscribe([&](const DLCMetadata&) { start = Engine::Time::unscaledTime; });
    ASSERT_TRUE(RunUntil([&] { return answered; }, 20000, 0.25));
    const double waited = Engine::Time::unscaledTime - start;
    EXPECT_FALSE(bundle);
    ASSERT_GE(start, 0);
    EXPECT_GT(waited, DLCRequest::MAXIMUM_TIME_WITHOUT_PROGRESS_IN_SECONDS);
    EXPECT_LT(waited, 2 * DLCRequest::MAXIMUM_TIME_WITHOUT_PROGRESS_IN_SECONDS + 2);
    EXPECT_TRUE(console.Contains("Aborting the download of dlc pkg-a: no progress in 10 seconds"));
    EXPECT_EQ(analytics->contentErrors, (std::vector<std::string>{"pkg-a: Request aborted"}));
    ASSERT_EQ(analytics->downloads.size(), 1u);
    EXPECT_EQ(analytics->downloads[0].dlcName, "pkg-a");
    EXPECT_FALSE(fs::exists(CachedRecords() / "pkg-a.json"));
    standIn->server->ReleaseStalls();
}

}  // namespace

/*
 * Tests remote shipping end to end against a local HTTPS server: what a request contains, what
 * happens when the intake refuses, stalls or cannot be reached, and when nothing may be sent.
 * Configure writes the settings and then makes the shipper, after which tests log records and step
 * the runtime, since requests start and advance only in its poll phase. The server answers on its
 * own threads, so the received requests and the answer switch share a mutex. The last test checks
 * the JSON alone, without a server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LoopbackServer.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVSettings.h"
#include "framework/log/LogConfig.h"
#include "framework/log/LogDatadog.h"
#include "framework/log/LogManagement.h"
#include "framework/log/RemoteLogShipper.h"
#include "framework/testsupport/LogFixture.h"

namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackRequest;
using Engine::Testing::LoopbackResponse;
using Engine::Testing::LoopbackServer;
using Engine::Testing::MakeCertificate;
using KVKit::LogManagement;
using KVKit::RemoteLogShipper;
using KVKit::SourceTypes;

// Printable ASCII without blanks, as IsConfigured demands of a token.
constexpr const char* kToken = "pub0123456789abcdef0123456789abcdef";

// A stand-in intake over HTTPS on 127.0.0.1 that records what it is sent. Its answer can be set,
// and it can hold its answers back until the test lets them go.
class ShipperFixture : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        // The shipper accepts nothing but HTTPS, so without a certificate there is nothing to
        // test. TearDown still runs after a skip and copes with the server and shipper being null.
        if (!MakeCertificate(dir / "cert.pem", dir / "key.pem")) GTEST_SKIP() << "the openssl command is not available";
        server = std::make_unique<LoopbackServer>(LoopbackServer::TlsFiles{dir / "cert.pem", dir / "key.pem"});
        server->Post("/v1/input/", [this](const LoopbackRequest& request, LoopbackResponse& response) {
            std::unique_lock lock(mutex);
            // Stored before the wait, so a test can see that a request has arrived while its
            // answer is still held back.
            received.push_back(request);
            // The wait gives up the mutex, so ReceivedCount and Release can go on meanwhile. The 5
            // seconds keep a forgotten Release from blocking the server for good.
            released.wait_for(lock, 5s, [this] { return !holdAnswers; });
            response.status = answerStatus;
            response.body = "{\"errors\":[]}";
            response.contentType = "application/json";
            // Frees the server's worker at once instead of keeping the idle connection: a burst
            // needs more connections than the server has workers.
            response.headers.emplace_back("Connection", "close");
        });
    }
    void TearDown() override {
        // Comes first so that handlers still holding an answer finish now instead of after their 5
        // seconds.
        Release();
        shipper.reset();
        server.reset();
        LogFixture::TearDown();
    }

    // The settings file has to be in place before the shipper is made, because its constructor is
    // what reads the address and token. The CA file makes the client accept the test's own
    // certificate.
    void Configure(const std::string& url, const std::string& token) {
        nlohmann::json settings{{RemoteLogShipper::URL_SETTING, url}, {RemoteLogShipper::TOKEN_SETTING, token}};
        std::ofstream(dir / "settings.json") << settings.dump();
        KVKit::KVSettings::SetSettingsFile(dir / "settings.json");
        shipper = std::make_unique<RemoteLogShipper>(&runtime);
        shipper->Client().SetCaFile(dir / "cert.pem");
    }
    std::string IntakeUrl() const { return server->Url("/v1/input/"); }

    bool FramesUntil(const std::function<bool()>& condition) {
        return Engine::Testing::RunUntilAnswered(runtime, condition);
    }
    std::size_t ReceivedCount() {
        std::lock_guard lock(mutex);
        return received.size();
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            holdAnswers = false;
        }
        released.notify_all();
    }
    static std::vector<KVKit::Log> RecordsOf(SourceTypes type) {
        std::vector<KVKit::Log> out;
        for (const auto& record : LogManagement::Records())
            if (record.SourceType == type) out.push_back(record);
        return out;
    }

    Engine::Testing::TempDir dir;
    Engine::Runtime runtime;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<RemoteLogShipper> shipper;
    std::mutex mutex;
    std::condition_variable released;
    std::vector<LoopbackRequest> received;
    bool holdAnswers = false;
    int answerStatus = 200;
};

TEST_F(ShipperFixture, EachRecordIsPostedAsJsonWithTheTokenInAHeader) {
    Configure(IntakeUrl(), kToken);
    KVKit::LogConfig::SetShouldSendLogToRemote(true);
    // The first record also creates the history, and with it the guid that tags the run.
    LogManagement::LogInfo("Board", "painted \"3\"", SourceTypes::Game);
    LogManagement::LogError("Self", "not shipped", SourceTypes::Logs);
    LogManagement::LogWarning("Shop", "second", SourceTypes::Ads);
    // Two requests for three records: the one with source type Logs stays local. Waiting for
    // InFlight to reach 0 as well makes sure that both answers have been handled.
    ASSERT_TRUE(FramesUntil([&] { return ReceivedCount() == 2 && shipper->InFlight() == 0; }));

    std::lock_guard lock(mutex);
    // The two requests run at once and may arrive in either order.
    std::vector<std::string> bodies;
    for (const auto& request : received) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/v1/input/") << "the token never goes into the address";
        EXPECT_EQ(request.Header(KVKit::LogDatadog::TOKEN_HEADER), kToken);
        EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8");
        bodies.push_back(request.body);
    }
    // Puts the Board record first, whichever request arrived first, so that the bodies can be
    // compared by index.
    std::sort(bodies.begin(), bodies.end(), [](const std::string& a, const std::string& b) {
        return a.find("Board") != std::string::npos && b.find("Board") == std::string::npos;
    });
    const std::string host = "{\"ddsource\":\"KVLogs\",\"host\":\"" + LogManagement::GuidIdentifier() +
                             "\",\"service\":\"com.kvstudio.quintara\",";
    EXPECT_EQ(bodies[0], host + "\"status\":\"Info\",\"message\":\"[Game][Board] painted \\\"3\\\"\"}");
    EXPECT_EQ(bodies[1], host + "\"status\":\"Warning\",\"message\":\"[Ads][Shop] second\"}");
    EXPECT_EQ(LogManagement::Records().size(), 3u) << "every record is kept locally, shipped or not";
}

// The error line about the 403 has source type Logs itself, which keeps a refusing intake from
// causing an endless chain of reports.
TEST_F(ShipperFixture, RefusedRecordGivesOneLocalErrorLineThatIsNotShipped) {
    answerStatus = 403;
    Configure(IntakeUrl(), kToken);
    KVKit::LogConfig::SetShouldSendLogToRemote(true);
    LogManagement::LogInfo("Board", "painted", SourceTypes::Game);
    ASSERT_TRUE(FramesUntil([&] { return shipper->InFlight() == 0 && !RecordsOf(SourceTypes::Logs).empty(); }));
    // Further frames give a second error line or request the time to appear, if there were one.
    Engine::Testing::StepFrames(runtime, 20);

    const auto lines = RecordsOf(SourceTypes::Logs);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Level, KVKit::LogLevel::Error);
    EXPECT_EQ(lines[0].Source, "LogDatalog");
    // The line names type and size of the answer and does not quote it; {"errors":[]} is 13 bytes
    // long.
    EXPECT_EQ(lines[0].Message, "Response Code: 403 Response: application/json, 13 bytes");
    EXPECT_EQ(ReceivedCount(), 1u);
}

TEST_F(ShipperFixture, UnreachableIntakeFailsQuietly) {
    std::string deadUrl;
    {
        // Started just to obtain a port. It is closed at the end of the block, so nothing listens
        // at that address any more.
        LoopbackServer closed(LoopbackServer::TlsFiles{dir / "cert.pem", dir / "key.pem"});
        deadUrl = closed.Url("/v1/input/");
    }
    Configure(deadUrl, kToken);
    KVKit::LogConfig::SetShouldSendLogToRemote(true);
    LogManagement::LogInfo("Board", "painted", SourceTypes::Game);
    ASSERT_TRUE(FramesUntil([&] { return shipper->InFlight() == 0; }));
    // No error line, and no unhandled-rejection report that would be shipped and fail again.
    EXPECT_EQ(LogManagement::Records().size(), 1u);
}

TEST_F(ShipperFixture, StalledIntakeNeverHoldsUpFramesAndBoundsWaitingRecords) {
    holdAnswers = true;
    Configure(IntakeUrl(), kToken);
    KVKit::LogConfig::SetShouldSendLogToRemote(true);
    // 32 + 8 = 40 records, logged before any frame runs. The first 32 fill the queue with none
    // running yet, and the other 8 are dropped.
    const int burst = static_cast<int>(RemoteLogShipper::MaxInFlight) + 8;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < burst; ++i) LogManagement::LogInfo("Burst", "line " + std::to_string(i), SourceTypes::Game);
    Engine::Testing::StepFrames(runtime, 30);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // A sender that waited for answers would need the 5 s after which the intake answers anyway.
    EXPECT_LT(elapsed, 4s) << "logging and frames go on while the intake holds every answer";
    // The frames have moved the records from waiting to running, and they still count until they
    // are answered.
    EXPECT_EQ(shipper->InFlight(), RemoteLogShipper::MaxInFlight);
    EXPECT_EQ(shipper->Dropped(), 8u);

    Release();
    ASSERT_TRUE(FramesUntil([&] { return shipper->InFlight() == 0; }));
    EXPECT_EQ(ReceivedCount(), RemoteLogShipper::MaxInFlight);
}

TEST_F(ShipperFixture, SwitchingOffStopsNewRequestsWhileStartedOnesFinish) {
    holdAnswers = true;
    Configure(IntakeUrl(), kToken);
    KVKit::LogConfig::SetShouldSendLogToRemote(true);
    LogManagement::LogInfo("Board", "before", SourceTypes::Game);
    // The request must have reached the server before shipping is switched off, or the test would
    // not show that a started one finishes.
    ASSERT_TRUE(FramesUntil([&] { return ReceivedCount() == 1; }));
    KVKit::LogConfig::SetShouldSendLogToRemote(false);
    LogManagement::LogInfo("Board", "after", SourceTypes::Game);
    Release();
    ASSERT_TRUE(FramesUntil([&] { return shipper->InFlight() == 0; }));
    Engine::Testing::StepFrames(runtime, 20);
    EXPECT_EQ(ReceivedCount(), 1u);
    EXPECT_TRUE(RecordsOf(SourceTypes::Logs).empty()) << "the started request ended with 200";
}

TEST_F(ShipperFixture, NothingIsSentWhenOffOrNotConfiguredForHttps) {
    struct Case {
        const char* name;
        bool on;
        std::string url;
        std::string token;
        bool warns;  // shipping is on but cannot go anywhere
    };
    // In the last case the token fails at its carriage return, 0x0D, which lies below the
    // printable range. The switched-off case gives no warning, because the log does not call the
    // shipper at all.
    const std::vector<Case> cases = {
        {"switched off", false, IntakeUrl(), kToken, false},
        {"no settings", true, "", "", true},
        {"no token", true, IntakeUrl(), "", true},
        {"plain http address", true, "http://127.0.0.1:" + std::to_string(server->Port()) + "/v1/input/", kToken, true},
        {"token with a line break", true, IntakeUrl(), "pub\r\nX-Evil: 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before Configure: assigning over a live shipper would run the old destructor
        // after the new constructor, and so remove the callback just installed.
        shipper.reset();
        // Clears the records of the previous case, so that the warning count starts from zero.
        LogManagement::DestroyHistory();
        Configure(c.url, c.token);
        KVKit::LogConfig::SetShouldSendLogToRemote(c.on);
        LogManagement::LogInfo("Board", "one", SourceTypes::Game);
        LogManagement::LogInfo("Board", "two", SourceTypes::Game);
        for (int frame = 0; frame < 30; ++frame) {
            runtime.Step(1.0 / 60.0);
            // Leaves real time for a wrongly started request to reach the server; stepping alone
            // would be over too quickly.
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(shipper->InFlight(), 0u);
        // The warned flag belongs to the shipper's State, so each case can warn afresh, but the
        // second record of a case adds no line.
        EXPECT_EQ(RecordsOf(SourceTypes::Logs).size(), c.warns ? 1u : 0u) << "one warning, not one per record";
    }
    EXPECT_EQ(ReceivedCount(), 0u);
    EXPECT_EQ(server->RequestCount(), 0);
}

// Uses no fixture, so it sets the application name itself and resets the configuration at the end.
// The byte 0xff is never valid in UTF-8 and comes out as the replacement character, the bytes ef
// bf bd, where a strict JSON writer would throw.
TEST(LogDatadogTest, JsonKeepsFieldOrderAndSurvivesBytesThatAreNotUtf8) {
    KVKit::LogConfig::ApplicationName = "app.id";
    KVKit::Log record;
    record.Level = KVKit::LogLevel::Critical;
    record.SourceType = SourceTypes::TimerAds;
    record.Source = "Ads";
    record.Message = "bad \xff byte";
    const KVKit::LogDatadog remote(record, "guid-1");
    EXPECT_EQ(remote.createDatadogLogJson(),
              "{\"ddsource\":\"KVLogs\",\"host\":\"guid-1\",\"service\":\"app.id\",\"status\":\"Critical\","
              "\"message\":\"[TimerAds][Ads] bad \xef\xbf\xbd byte\"}");
    KVKit::LogConfig::ResetToDefaults();
}

}  // namespace

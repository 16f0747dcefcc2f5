/*
 * Exercises the static package downloader over a fake classic campaign: which packages it picks
 * first, how its queue and its one-at-a-time chain behave under Play, Stop and DownloadNow, how it
 * decides that a package is already there, and how it tests the connection. The package tests call
 * Build first, which makes the bundles, initialises the campaign and registers the services the
 * downloader works with. Tests that need finished levels record them before Build. Calls that take
 * time return tasks, which Await completes, while the background chain advances as RunUntil or
 * StepFrames moves the runtime on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/ClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "content/dlc/DlcConfig.h"
#include "content/dlc/LocalAssetBundles.h"
#include "engine/assets/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/testsupport/EnvVar.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/LoopbackServer.h"
#include "framework/net/WebRequests.h"
#include "persistence/files/KVFile.h"
#include "persistence/files/PersistentDataFolder.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

using namespace Quintara::Campaign;
using namespace Quintara::Campaign::Testing;
using Quintara::ServiceLocator::GameServices;
using Downloader = BackgroundPackageDownloader;

// A classic campaign with a path P0..P9 and extras X0..X2, one level and one content bundle
// ("pkg-<id>") each; every bundle exists except those named in `missing`.
class DownloaderTest : public CampaignFixture {
protected:
    // Completions have to be stored before this call when a test wants the player further along,
    // since the campaign is created and initialised here. A failed ASSERT ends this helper alone,
    // not the test, and leaves the services unregistered.
    void Build(const std::vector<std::string>& missing = {}) {
        // The download cache lives in the data folder, under the store named by the build configuration.
        Engine::Resources::SetRoot(std::string(QUINTARA_TEST_ASSETS) + "/resources");
        Quintara::Persistence::PersistentDataFolder::Set(dir.Path() / "data");
        resources->config = std::make_shared<Quintara::Content::CampaignConfig>();
        resources->config->Id = "classic";
        std::map<std::string, std::vector<Engine::BundleWriter::Entry>> bundles;
        // Adds one package: "P3" gets the level "levelId_P3" and the bundle "pkg-P3". A package
        // named in missing still enters the config and the package table, so the campaign knows it
        // and queues it, and the gap shows when its bundle is wanted.
        auto add = [&](const std::string& id, bool extra) {
            const std::string level = "levelId_" + id;
            const std::string bundle = "pkg-" + id;
            (extra ? resources->config->ExtraPackageIds : resources->config->CampaignPackageIds).push_back(id);
            resources->packages[id] = Package(id, {level}, {bundle});
            if (std::find(missing.begin(), missing.end(), id) == missing.end())
                bundles[bundle] = {{"LevelConfig/" + level + ".json", LevelJson(level)}};
        };
        for (int k = 0; k < 10; ++k) add("P" + std::to_string(k), false);
        for (int k = 0; k < 3; ++k) add("X" + std::to_string(k), true);
        UseBundles(bundles);
        // Created once the config, the packages and the bundles are in place, and registered after
        // Init has completed.
        classic = std::make_shared<ClassicCampaignProgression>(resources);
        auto init = classic->Init();
        ASSERT_TRUE(Await(init));
        GameServices::RegisterService<IClassicCampaignProgression>(classic);
        GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
    }
    // A VIP by default, so the extras are queued; a test for other players clears the flag before
    // Play.
    std::shared_ptr<Quintara::Economy::Vip::Testing::StandInVipService> vip =
        std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(true);
    std::shared_ptr<PackageResourcesProvider> Pack(const std::string& id) {
        return classic->GetPackageResourcesProvider(id);
    }
    std::vector<std::string> Ids(const std::vector<std::shared_ptr<PackageResourcesProvider>>& packs) {
        std::vector<std::string> ids;
        for (const auto& pack : packs) ids.push_back(pack->Id);
        return ids;
    }
    // A copy of the ids in queue order, so a result kept in a variable stays as it was while the
    // chain goes on.
    std::vector<std::string> Queue() {
        std::vector<std::string> ids;
        for (const auto& pack : Downloader::PackageDownloadQueue()) ids.push_back(pack->Id);
        return ids;
    }
    // Ids come in config order, path first and extras after, whatever order they were loaded in;
    // expected lists must be written the same way.
    std::vector<std::string> Loaded() {
        std::vector<std::string> ids;
        for (const auto& id : resources->config->CampaignPackageIds)
            if (Pack(id)->IsPreloaded()) ids.push_back(id);
        for (const auto& id : resources->config->ExtraPackageIds)
            if (Pack(id)->IsPreloaded()) ids.push_back(id);
        return ids;
    }
    // An empty result means that the package has no report, which differs from NotLoaded, the
    // report a failed attempt leaves.
    std::optional<DLCStatus> StatusOf(const std::string& id) {
        auto it = Downloader::DLCDownloadReports().find(Pack(id));
        if (it == Downloader::DLCDownloadReports().end()) return std::nullopt;
        return it->second.Status;
    }
    // Loads a package without going through the downloader, to set up the state a test starts
    // from.
    void Load(const std::string& id) {
        auto load = Pack(id)->LoadPack();
        ASSERT_TRUE(Await(load));
    }
    // The frame limit turns a condition that is not reached into a failed assertion instead of an
    // endless wait.
    bool RunUntil(const std::function<bool()>& condition, int frames = 2000) {
        return Engine::Testing::RunUntilAnswered(runtime, condition, frames);
    }

    // Shared with the campaign, so what Build puts in the config and the package table is what the
    // campaign reads.
    std::shared_ptr<FakeCampaignResourcesProvider> resources = std::make_shared<FakeCampaignResourcesProvider>();
    std::shared_ptr<ClassicCampaignProgression> classic;
};

TEST_F(DownloaderTest, PrioritySelectionTakesThePackageTheNextAndThePreviousOnesNotLoadedYet) {
    Build();
    const auto& path = resources->config->CampaignPackageIds;
    struct Case {
        const char* name;
        const char* around;  // null: no package
        std::vector<std::string> selected;
    };
    // The order is the package, the next one, then the previous one, so P4 gives P4, P5, P3. At an
    // end of the path the absent neighbour is left out and nothing replaces it. No package gives
    // P0 alone, while P0 itself also brings P1.
    const std::vector<Case> cases = {
        {"position 4 of 10", "P4", {"P4", "P5", "P3"}},
        {"the last position", "P9", {"P9", "P8"}},
        {"the first position", "P0", {"P0", "P1"}},
        {"no package", nullptr, {"P0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ids(Downloader::GetPriorityPackages(c.around ? Pack(c.around) : nullptr, path, 1, 1)), c.selected);
    }
    // A loaded neighbour drops out without a substitute: P6 does not move up into the place of P5.
    Load("P5");
    EXPECT_EQ(Ids(Downloader::GetPriorityPackages(Pack("P4"), path, 1, 1)), (std::vector<std::string>{"P4", "P3"}));
}

TEST_F(DownloaderTest, TheStartUpLoadTakesThePlayersPositionAndTheFirstUnfinishedExtras) {
    // Four finished path packages put the player at P4, and the finished X0 makes X1 the first
    // open extra.
    for (int k = 0; k < 4; ++k) CompleteLevel("levelId_P" + std::to_string(k));
    CompleteLevel("levelId_X0");
    Build();
    ASSERT_EQ(classic->GetLastUnlockedPackageResourcesProvider()->Id, "P4");
    EXPECT_EQ(Downloader::GetLastUnlockedClassicVipPackage()->Id, "X1");

    auto priority = Downloader::DownloadPriorityPackages();
    ASSERT_TRUE(Await(priority));
    priority.Result();
    // P4 comes with both neighbours, although P3 is finished. X1 comes with X2 alone: the extra
    // before it, X0, is not loaded.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"P3", "P4", "P5", "X1", "X2"}));
    EXPECT_EQ(StatusOf("P4"), DLCStatus::Preloaded);
    EXPECT_EQ(StatusOf("X2"), DLCStatus::Preloaded);
    // P6 is outside the selection, so it gets no report, not even one that says it waits.
    EXPECT_EQ(StatusOf("P6"), std::nullopt);
    // This load is separate from the background chain, which Play starts.
    EXPECT_FALSE(Downloader::IsDownloading());
}

TEST_F(DownloaderTest, WithEveryExtraPackageCompletedNoExtraIsSelected) {
    for (int k = 0; k < 3; ++k) CompleteLevel("levelId_X" + std::to_string(k));
    Build();
    EXPECT_EQ(Downloader::GetLastUnlockedClassicVipPackage(), nullptr);
    auto priority = Downloader::DownloadPriorityPackages();
    ASSERT_TRUE(Await(priority));
    // With no path level finished the position is P0, and P1 follows it. The missing extra must
    // not turn into X0, the way a null package turns into P0 in the path selection.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"P0", "P1"}));
}

// The extra packages are queued for a VIP player only.
TEST_F(DownloaderTest, APlayerWhoIsNotVipGetsNoExtraPackagesQueued) {
    Build({"P1"});
    // Cleared before Play, because Play is where the queue is built.
    vip->vip = false;
    Load("P2");
    Downloader::Play();
    // P2 is absent because it is loaded. P1 is queued although its bundle is missing, as that
    // shows when its load is tried.
    EXPECT_EQ(Queue(), (std::vector<std::string>{"P0", "P1", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
    EXPECT_FALSE(StatusOf("X0")) << "no report for a package never queued";
}

TEST_F(DownloaderTest, PlayLoadsTheQueueOnePackagePerCycleAndStopLetsTheCycleFinish) {
    Build({"P1"});
    // Of the 13 packages this one is already loaded, which leaves 12 for the queue.
    Load("P2");
    Downloader::Play();
    EXPECT_TRUE(Downloader::IsDownloading());
    // Nearby first, then the rest of the path, then the extras; loaded packages are left out.
    EXPECT_EQ(Queue(),
              (std::vector<std::string>{"P0", "P1", "X0", "X1", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "X2"}));
    // X2 is last in line and has a report already: the status is set when the queue is built, not
    // when the package's turn comes.
    EXPECT_EQ(StatusOf("X2"), DLCStatus::InQueue);
    Downloader::Play();  // running: nothing changes
    EXPECT_EQ(Downloader::DownloadQueueCount(), 12);

    ASSERT_TRUE(RunUntil([&] { return Pack("P0")->IsPreloaded(); }));
    EXPECT_EQ(Downloader::DownloadQueueCount(), 11);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"P0", "P2"}));  // one per cycle, a pause between
    // Waits for the report to change, since P1 cannot become preloaded and a wait for that would
    // run into the frame limit.
    ASSERT_TRUE(RunUntil([&] { return StatusOf("P1") != DLCStatus::InQueue; }));
    EXPECT_EQ(StatusOf("P1"), DLCStatus::NotLoaded);  // its bundle cannot be had; the chain goes on

    // Taken out of the queue by an immediate load, so the chain does not load it again.
    auto now = Downloader::DownloadNow(Pack("P9"));
    EXPECT_EQ(Queue().back(), "X2");
    // The 12 queued packages less P0, P1 and P9. The count is taken before the load is awaited, so
    // P9 has to leave the queue at the call itself.
    EXPECT_EQ(Downloader::DownloadQueueCount(), 9);
    ASSERT_TRUE(Await(now));
    EXPECT_EQ(StatusOf("P9"), DLCStatus::Preloaded);

    Downloader::Stop();
    // Turns false at once, even though a cycle already begun may still finish.
    EXPECT_FALSE(Downloader::IsDownloading());
    const auto left = Queue();
    Engine::Testing::StepFrames(runtime, 300, 0.05);  // 15 s: at most the cycle in progress ends
    // The sizes are unsigned, so a queue that had grown would wrap to a huge number and fail here
    // too.
    EXPECT_LE(left.size() - Queue().size(), 1u);
    // Stop halts the chain but leaves the waiting packages in the queue.
    EXPECT_FALSE(Queue().empty());

    // Play again: the queue is rebuilt, the failed package comes back, and the chain runs to the end.
    Downloader::Play();
    // P0 and P2 are loaded by now, so the rebuilt queue starts with P1, whose first attempt
    // failed.
    EXPECT_EQ(Queue().front(), "P1");
    EXPECT_EQ(StatusOf("P1"), DLCStatus::NotLoaded);  // its report stays until the next attempt
    // Nine or so packages with a pause after each need more frames than the default 2000.
    ASSERT_TRUE(RunUntil([&] { return !Downloader::IsDownloading(); }, 20000));
    EXPECT_EQ(Downloader::DownloadQueueCount(), 0);
    // All 13 packages except P1, whose second attempt fails like the first.
    EXPECT_EQ(Loaded().size(), 12u);
    EXPECT_EQ(StatusOf("P1"), DLCStatus::NotLoaded);
    EXPECT_EQ(StatusOf("X2"), DLCStatus::Preloaded);
}

TEST_F(DownloaderTest, PlayAfterStopWhileTheCycleFinishesKeepsOneChain) {
    Build();
    Downloader::Play();
    Downloader::Stop();
    Downloader::Play();  // the stopped chain has not ended yet: it goes on, no second one starts
    ASSERT_TRUE(RunUntil([&] { return Pack("P0")->IsPreloaded(); }));
    // P0 and P1 head the queue, so waiting for both carries the chain past the cycle that Stop
    // interrupted.
    ASSERT_TRUE(RunUntil([&] { return Pack("P1")->IsPreloaded(); }));
    // One chain: never two packages loaded in one pause.
    const auto count = Loaded().size();
    // Six steps of 0.1 s make 0.6 s, in which two chains side by side could finish two packages.
    Engine::Testing::StepFrames(runtime, 6, 0.1);  // less than the pause between cycles
    // One more is allowed, because part of the pause may have passed before the count was taken.
    EXPECT_LE(Loaded().size(), count + 1);
}

TEST_F(DownloaderTest, ConnectivityIsTrueOnlyForASuccessfulAnswer) {
    Engine::Testing::LoopbackServer server;
    // The handler holds this by reference, so one route can answer each case with its own status.
    int lastStatus = 0;
    server.Get("/ping", [&](const Engine::Testing::LoopbackRequest&, Engine::Testing::LoopbackResponse& response) {
        response.status = lastStatus;
    });
    Engine::Testing::LogCapture quiet;
    // 304 is no error, yet it must count as offline: the rule asks for a 2xx status, not for the
    // absence of a failure.
    for (const auto& [status, expected] :
         std::vector<std::pair<int, bool>>{{204, true}, {200, true}, {304, false}, {500, false}, {404, false}}) {
        SCOPED_TRACE(status);
        lastStatus = status;
        Downloader::SetPingHost(server.Url("/ping"));
        auto check = Downloader::CheckInternetConnection();
        ASSERT_TRUE(Await(check));
        EXPECT_EQ(check.Result(), expected);
    }
    // One request per case, so a failing status is not tried again.
    EXPECT_EQ(server.RequestCount(), 5);

    Downloader::SetPingHost("http://127.0.0.1:1/ping");  // nothing listens
    auto refused = Downloader::CheckInternetConnection();
    // A refused connection has to complete the task with false, not leave it pending.
    ASSERT_TRUE(Await(refused));
    EXPECT_FALSE(refused.Result());
}

TEST_F(DownloaderTest, APackageShippedWithTheAppIsThereWithoutALoad) {
    Build({"P3"});
    auto shippedList = std::make_shared<Quintara::Content::LocalAssetBundles>();
    shippedList->allAssetBundleNames = {"pkg-P0", "pkg-P3"};
    Downloader::Init(shippedList);
    auto shipped = Downloader::IsPackageDownloaded(*classic, *resources->packages["P0"]);
    // Completed straight after the call, without Await: once a shipped list is given, the answer
    // needs no load.
    ASSERT_TRUE(shipped.IsCompleted());
    EXPECT_TRUE(shipped.Result());
    // The answer came from the list, so asking did not load the package.
    EXPECT_FALSE(Pack("P0")->IsPreloaded());

    // The bundle of P4 exists and would load, but it is neither listed nor cached, so it does not
    // count as downloaded.
    auto notShipped = Downloader::IsPackageDownloaded(*classic, *resources->packages["P4"]);
    ASSERT_TRUE(notShipped.IsCompleted());
    EXPECT_FALSE(notShipped.Result());

    // Its bundle is on the shipped list, but the campaign has no such package, and that decides
    // the answer.
    auto unknown = Downloader::IsPackageDownloaded(*classic, *Package("Elsewhere", {}, {"pkg-P0"}));
    ASSERT_TRUE(unknown.IsCompleted());
    EXPECT_FALSE(unknown.Result());

    // A bundle fetched earlier has its metadata file in the download cache.
    std::ofstream(Quintara::Persistence::KVFile::GetPersistentFilePath("pkg-P4.json")) << "{}";
    auto cached = Downloader::IsPackageDownloaded(*classic, *resources->packages["P4"]);
    ASSERT_TRUE(cached.IsCompleted());
    EXPECT_TRUE(cached.Result());

    // A package in memory counts as downloaded even though its bundle is not on the shipped list.
    Load("P5");
    auto loaded = Downloader::IsPackageDownloaded(*classic, *resources->packages["P5"]);
    ASSERT_TRUE(loaded.IsCompleted());
    EXPECT_TRUE(loaded.Result());
}

TEST_F(DownloaderTest, WithoutAShippedListThePackageIsLoadedToFindOut) {
    Build({"P3"});
    auto present = Downloader::IsPackageDownloaded(*classic, *resources->packages["P2"]);
    // Awaited here, because the answer comes from a real load, which also leaves P2 preloaded.
    ASSERT_TRUE(Await(present));
    EXPECT_TRUE(present.Result());
    EXPECT_TRUE(Pack("P2")->IsPreloaded());
    auto missing = Downloader::IsPackageDownloaded(*classic, *resources->packages["P3"]);
    ASSERT_TRUE(Await(missing));
    // The failed load becomes the answer false and does not surface as an exception.
    EXPECT_FALSE(missing.Result());
}

// The download cache names a downloadable bundle's metadata file after the versioned name it was
// fetched under: a package whose first bundle was downloaded opens without the network.
TEST_F(DownloaderTest, ABundleDownloadedUnderItsVersionedNameCountsAsDownloaded) {
    // Neither bundle exists, so a true answer for P3 or P4 cannot come from loading it.
    Build({"P3", "P4"});
    auto shippedList = std::make_shared<Quintara::Content::LocalAssetBundles>();
    shippedList->allAssetBundleNames = {"pkg-P0"};
    // The version becomes part of the cached name: version 2 of "pkg-P4" is looked for as
    // "pkg-P4-v2.json".
    auto dlc = Quintara::Content::DlcConfig::Parse(
        R"({"dlcNames": [{"AssetBundleName": "pkg-P3", "Version": 1}, {"AssetBundleName": "pkg-P4", "Version": 2}]})");
    dlc->Init();
    Downloader::Init(shippedList, dlc);
    struct Case {
        const char* package;
        const char* cachedFile;  // written into the download cache first; null: none
        bool downloaded;
    };
    // The order matters, since cached files stay from case to case: P3 has to be asked about
    // before its file is written.
    for (const auto& c : std::vector<Case>{{"P3", nullptr, false},
                                           {"P3", "pkg-P3-v1.json", true},
                                           {"P4", "pkg-P4-v1.json", false},  // an older version's name
                                           {"P4", "pkg-P4-v2.json", true}}) {
        SCOPED_TRACE(std::string(c.package) + " " + (c.cachedFile ? c.cachedFile : "nothing cached"));
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // the check looks for it.
        if (c.cachedFile) std::ofstream(Quintara::Persistence::KVFile::GetPersistentFilePath(c.cachedFile)) << "{}";
        auto check = Downloader::IsPackageDownloaded(*classic, *resources->packages[c.package]);
        ASSERT_TRUE(check.IsCompleted());
        EXPECT_EQ(check.Result(), c.downloaded);
        EXPECT_FALSE(Pack(c.package)->IsPreloaded()) << "answered without a load";
    }
}

// Without a test address the connectivity test asks the game-services backend, and any answer
// of it means online; with neither address it is offline.
TEST_F(DownloaderTest, WithoutATestAddressTheGameServicesBackendAnsweringAtAllIsOnline) {
    Engine::Resources::SetRoot(std::string(QUINTARA_TEST_ASSETS) + "/resources");  // the build configuration
    Engine::Testing::TempDir certs;
    const auto cert = certs / "cert.pem", key = certs / "key.pem";
    if (!Engine::Testing::MakeCertificate(cert, key)) GTEST_SKIP() << "the openssl command is not available";
    Engine::Testing::LoopbackServer backend(Engine::Testing::LoopbackServer::TlsFiles{cert, key});
    int status = 404;
    // The pattern accepts every path, so the test does not depend on which one the connectivity
    // check asks for.
    backend.Get(".*", [&](const Engine::Testing::LoopbackRequest&, Engine::Testing::LoopbackResponse& response) {
        response.status = status;
    });
    // The backend's requests go through a client that trusts the test certificate, pumped each frame.
    struct Route {
        Route(Engine::Runtime& r, const std::filesystem::path& ca) : runtime(r) {
            client->SetCaFile(ca);
            KVKit::WebRequests::SetHttpClient(client);
            // The hook keeps its own reference to the client. Without Update on each frame the
            // requests would not move forward while Await steps the runtime.
            pump = runtime.AddPollHook([c = client] { c->Update(); });
        }
        // Runs even when an ASSERT leaves the test early, so the hook and the client that accepts
        // this certificate do not reach the next test.
        ~Route() {
            runtime.RemoveHook(pump);
            KVKit::WebRequests::SetHttpClient(nullptr);
        }
        Engine::Runtime& runtime;
        std::shared_ptr<Engine::HttpClient> client = std::make_shared<Engine::HttpClient>();
        int pump = 0;
    } route(runtime, cert);
    Engine::Testing::LogCapture quiet;
    // Removes the test address from the environment for the whole test, since a configured one
    // would be asked in place of the backend.
    Engine::Testing::EnvVar noProbe(Downloader::PingHostSetting, std::nullopt);
    Downloader::SetPingHost("");
    // 503 and 404 show the difference from the ping rule, under which both would be offline.
    for (const auto& [answer, online] : std::vector<std::pair<int, bool>>{{404, true}, {200, true}, {503, true}}) {
        SCOPED_TRACE(answer);
        status = answer;
        // Both addresses lead to the same server, so the result does not depend on which of them
        // the build configuration selects.
        Engine::Testing::EnvVar dev(KVKit::WebRequests::DevServerUrlSetting, backend.Url(""));
        Engine::Testing::EnvVar prod(KVKit::WebRequests::ProdServerUrlSetting, backend.Url(""));
        auto check = Downloader::CheckInternetConnection();
        ASSERT_TRUE(Await(check));
        EXPECT_EQ(check.Result(), online);
    }
    // One request per case shows that the answers really came from the backend.
    EXPECT_EQ(backend.RequestCount(), 3);
    {
        Engine::Testing::EnvVar dev(KVKit::WebRequests::DevServerUrlSetting, std::nullopt);
        Engine::Testing::EnvVar prod(KVKit::WebRequests::ProdServerUrlSetting, std::nullopt);
        auto check = Downloader::CheckInternetConnection();
        ASSERT_TRUE(Await(check));
        EXPECT_FALSE(check.Result()) << "no address to ask";
    }
    {
        // A configured test address keeps its own rule: 2xx only.
        Engine::Testing::EnvVar dev(KVKit::WebRequests::DevServerUrlSetting, backend.Url(""));
        Engine::Testing::EnvVar prod(KVKit::WebRequests::ProdServerUrlSetting, backend.Url(""));
        Engine::Testing::LoopbackServer probe;
        probe.Get("/ping", [](const Engine::Testing::LoopbackRequest&, Engine::Testing::LoopbackResponse& response) {
            response.status = 404;
        });
        Downloader::SetPingHost(probe.Url("/ping"));
        auto check = Downloader::CheckInternetConnection();
        ASSERT_TRUE(Await(check));
        // The backend is up and would have meant online, so this also shows that a failing test
        // address does not fall back to it.
        EXPECT_FALSE(check.Result());
    }
}

}  // namespace

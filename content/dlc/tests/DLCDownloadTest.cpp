#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/bundles/BundleResources.h"
#include "content/dlc/DLCManager.h"
#include "content/dlc/DlcConfig.h"
#include "content/dlc/DlcProvider.h"
#include "content/dlc/LocalAssetBundles.h"
#include "content/testsupport/DLCTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/TextAsset.h"
#include "startup/services/GameServices.h"
#include "startup/services/IDlcRequestService.h"
#include "tools/backendstandin/BackendStandIn.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Content::BundleResources;
using Quintara::Content::DLCManager;
using Tools::Fault;

const fs::path kPackage = fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" / "pkg-animals";
constexpr const char* kPackageName = "pkg-animals";
constexpr const char* kContentName = "pkg-animals-v1";  // its versioned name, as the content table gives it

// The start-up's size reporter, as the content request reports to it.
class SizeReports : public Quintara::Initialization::IDlcRequestService {
public:
    void MetadataFetched(const Quintara::Initialization::DLCMetadata& metadata) override {
        rawSizes.push_back(metadata.RawSize);
    }
    void DLCFetched(const std::shared_ptr<Quintara::Initialization::DlcAssetBundle>&) override { ++fetched; }
    std::vector<float> rawSizes;
    int fetched = 0;
};

// The game's content road against the backend stand-in: the package is not shipped, so the bundle
// loader asks the game's remote provider, which asks the content module, which asks the stand-in
// with the game user's id token and downloads into the bundle cache of the data folder.
class DLCDownloadTest : public ContentTest::DLCFixture {
protected:
    void SetUp() override {
        DLCFixture::SetUp();
        std::string error;
        standInHost = ContentTest::StandIn::Start(certDir.Path(), error);
        if (!standInHost) GTEST_SKIP() << error;
        standIn = standInHost->server.get();
        standInHost->AddContent(kContentName, kPackage);
        route = std::make_unique<ContentTest::BackendRoute>(runtime, standIn->BaseUrl(),
                                                            standInHost->certificate.certificate);
        auth->token = standInHost->SignUp();
        ASSERT_FALSE(auth->token.empty());
        // The app ships no bundle but its manifest; the package is listed as downloadable.
        fs::create_directories(packagedDir / "bundles");
        std::string written;
        ASSERT_TRUE(Engine::BundleWriter::Write(packagedDir / "bundles" / "Bundles",
                                                {{"AssetBundleManifest.json", R"({"bundles": {}})"}}, written))
            << written;
        config =
            Quintara::Content::DlcConfig::Parse(R"({"dlcNames": [{"AssetBundleName": "pkg-animals", "Version": 1}]})");
        config->Init();
        local = Quintara::Content::LocalAssetBundles::Parse(R"({"AssetBundleNames": [], "allAssetBundleNames": []})");
        reports = std::make_shared<SizeReports>();
        Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Initialization::IDlcRequestService>(reports);
        InstallProvider();
    }
    void TearDown() override {
        Quintara::ServiceLocator::GameServices::Clear();
        BundleResources::SetProvider(nullptr);
        route.reset();
        standInHost.reset();
        DLCFixture::TearDown();
    }

    // A fresh loader and provider over the content module (as a new start of the game makes them).
    void InstallProvider() {
        BundleResources::SetProvider(nullptr);
        BundleResources::SetRemoteProvider(std::make_shared<Quintara::Content::DlcProvider>(config, local, dlc));
    }

    // Loads the package through the bundle loader and reads its first level as the level
    // configuration reads it; null when no bundle came.
    std::optional<nlohmann::json> LoadPackage(double dt = 1.0 / 60.0) {
        auto request = BundleResources::LoadBundleAsync(kPackageName);
        EXPECT_TRUE(RunUntil([&] { return request->IsDone(); }, 20000, dt));
        auto bundle = request->Bundle();
        if (!bundle) return std::nullopt;
        nlohmann::json level;
        if (auto text = bundle->LoadAsset<Engine::TextAsset>("LevelConfig/levelId_30.json"))
            level = nlohmann::json::parse(text->text(), nullptr, false);
        BundleResources::UnloadBundle(kPackageName);
        return level;
    }

    Engine::Testing::TempDir certDir;
    std::unique_ptr<ContentTest::StandIn> standInHost;
    Tools::BackendStandIn* standIn = nullptr;
    std::unique_ptr<ContentTest::BackendRoute> route;
    std::shared_ptr<Quintara::Content::DlcConfig> config;
    std::shared_ptr<Quintara::Content::LocalAssetBundles> local;
    std::shared_ptr<SizeReports> reports;
};

TEST_F(DLCDownloadTest, APackageListedAsDownloadableDownloadsOpensAndStillOpensFromTheCacheWithTheServerStopped) {
    const auto level = LoadPackage();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->value("Id", ""), "levelId_30");
    EXPECT_EQ((*level)["Solution"].value("width", 0), 10);

    // One metadata request with the token and the store, one bundle download.
    const auto asked = standIn->Requests("/dlc/");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, "/dlc/v1/dlcs/pkg-animals-v1/download");
    EXPECT_EQ(asked[0].query, "store=google&scale-suffix=default");
    EXPECT_EQ(asked[0].Header("x-veltro-game-user-id-token"), auth->token);
    EXPECT_EQ(asked[0].Header("X-Veltro-Bundle-Id"), "com.kvstudio.quintara");
    EXPECT_EQ(standIn->RequestCount("/bundles/"), 1);
    // Kept: the bundle in the cache and its record beside it, nothing else.
    const auto files = ContentTest::FilesUnder(dataDir.Path());
    ASSERT_TRUE(files.count("google/pkg-animals-v1.json"));
    for (const auto& [path, bytes] : files)
        EXPECT_TRUE(path == "google/pkg-animals-v1.json" || path.rfind("BundleCache/", 0) == 0) << path;
    EXPECT_EQ(reports->rawSizes, (std::vector<float>{static_cast<float>(fs::file_size(kPackage))}));
    ASSERT_EQ(analytics->downloads.size(), 1u);
    EXPECT_EQ(analytics->downloads[0].httpStatus, "200");
    EXPECT_EQ(analytics->downloads[0].dlcSize, static_cast<std::int64_t>(fs::file_size(kPackage)));

    // A new start with the server gone: the backend cannot answer, the cached record and the cached
    // bundle serve.
    // (The client goes first, so that the server has no open connection to wait for.)
    const std::string address = standIn->BaseUrl();
    const auto caFile = standInHost->certificate.certificate;
    route.reset();
    standInHost.reset();
    route = std::make_unique<ContentTest::BackendRoute>(runtime, address, caFile);
    dlc = std::make_shared<DLCManager>(std::make_shared<ContentTest::JsonOnlySerializer>(), analytics);
    InstallProvider();
    const auto again = LoadPackage();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->value("Id", ""), "levelId_30");
    EXPECT_TRUE(
        console.Contains(Engine::LogType::Error, "Failed fetching metadata of dlc [pkg-animals-v1] with error: 0"));
    EXPECT_TRUE(console.Contains("fetched metadata from (" + dataDir.Path().string()));
}

// Each hostile answer is refused with its reason; nothing is written in the data folder, and the
// next good answer downloads as if nothing had happened.
TEST_F(DLCDownloadTest, HostileAnswersAreRefusedWithTheirReasonAndLeaveTheDataFolderAlone) {
    struct Case {
        const char* name;
        const char* route;
        Fault fault;
        const char* reason;
        double frame = 1.0 / 60.0;  // game time a frame; the stall is waited out on larger ones
    };
    const Case cases[] = {
        {"content name ../x", "/dlc/", Fault::HostileName, "names the content '../x', not 'pkg-animals-v1'"},
        {"wrong CRC", "/dlc/", Fault::WrongCrc, "CRC32 mismatch"},
        {"other host", "/dlc/", Fault::OtherHost, "which may not serve bundles"},
        {"truncated body", "/bundles/", Fault::TruncatedBody, "Failed downloading dlc: pkg-animals-v1"},
        {"500", "/dlc/", Fault::Status500, "Failed fetching metadata of dlc [pkg-animals-v1] with error: 500"},
        {"stall", "/bundles/", Fault::Stall, "Aborting the download of dlc pkg-animals-v1: no progress", 0.25},
    };
    for (const auto& c : cases) {
        const auto before = ContentTest::FilesUnder(dataDir.Path());
        standIn->SetFault(c.route, c.fault);
        EXPECT_FALSE(LoadPackage(c.frame)) << c.name;
        EXPECT_TRUE(console.Contains(Engine::LogType::Error, c.reason) ||
                    console.Contains(Engine::LogType::Warning, c.reason))
            << c.name << "\n"
            << ::testing::PrintToString(console.Texts(Engine::LogType::Error));
        EXPECT_TRUE(console.Contains(Engine::LogType::Error, "Can't find metadata for dlc: pkg-animals-v1") ||
                    console.Contains(Engine::LogType::Error, "Failed downloading dlc: pkg-animals-v1"))
            << c.name;
        EXPECT_EQ(ContentTest::FilesUnder(dataDir.Path()), before) << c.name;
        standIn->ClearFaults();
        standIn->ReleaseStalls();
    }
    const auto level = LoadPackage();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->value("Id", ""), "levelId_30");
}

// A new version evicts the old one (another address or the same) before its record is written, so
// the new record is what stays; DeleteFromCache then evicts it and its record.
TEST_F(DLCDownloadTest, ANewVersionReplacesTheOldOneAndKeepsItsRecord) {
    Engine::BundleCache cache = Engine::BundleCache::Default();
    const auto fresh = Quintara::Content::DLCMetadata::Parse(ContentTest::JsonOnlySerializer(),
                                                             *standIn->ContentMetadata(kContentName));
    ASSERT_TRUE(fresh);
    const auto oldHash = *Engine::Hash128::Parse("ffffffffffffffffffffffffffffffff");
    for (const std::string& oldUrl :
         std::vector<std::string>{fresh->Url, standIn->BaseUrl() + "/bundles/pkg-animals-v0"}) {
        auto old = *fresh;
        old.Url = oldUrl;
        old.ContentId = oldHash.ToString();
        WriteRecord(CachedRecords() / "pkg-animals-v1.json", old);
        ASSERT_TRUE(cache.Store(oldUrl, oldHash, "the old version's bytes"));

        InstallProvider();
        ASSERT_TRUE(LoadPackage()) << oldUrl;
        EXPECT_FALSE(cache.IsVersionCached(oldUrl, oldHash)) << oldUrl;
        EXPECT_TRUE(cache.IsVersionCached(fresh->Url, *Engine::Hash128::Parse(fresh->ContentId))) << oldUrl;
        EXPECT_EQ(dlc->FetchFromCache(kContentName, ""), fresh) << oldUrl;
    }

    bool evicted = false;
    dlc->DeleteFromCache(kContentName, [&] { evicted = true; });
    EXPECT_TRUE(evicted);
    EXPECT_FALSE(cache.IsVersionCached(fresh->Url, *Engine::Hash128::Parse(fresh->ContentId)));
    EXPECT_FALSE(fs::exists(CachedRecords() / "pkg-animals-v1.json"));
    evicted = false;
    dlc->DeleteFromCache(kContentName, [&] { evicted = true; });
    EXPECT_TRUE(evicted);
}

}  // namespace

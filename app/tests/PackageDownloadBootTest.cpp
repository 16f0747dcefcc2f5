// End to end: a package that is not shipped with the app, downloaded from the backend stand-in
// through the game's bundle loader, refused on each hostile answer, and opened from the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/tests/BootHarness.h"
#include "content/bundles/BundleResources.h"
#include "content/testsupport/DLCTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVApp.h"
#include "framework/net/WebRequests.h"
#include "tools/backendstandin/BackendStandIn.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::BootRun;
using BootHarness::Positions;
using BootHarness::WatchedBoot;

// The build's content with the package "pkg-animals" left out of the app: its file is gone and the
// manifest bundle no longer lists it as shipped, so the game downloads it.
void ContentWithoutAnimals(const fs::path& folder) {
    fs::copy(fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles", folder / "bundles", fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(folder / "bundles" / "pkg-animals"));
    auto manifest = Engine::AssetBundle::LoadFromFile(folder / "bundles" / "Bundles");
    ASSERT_TRUE(manifest);
    // The content lists are JSON records; the bundle manifest is written afresh from the shipped list.
    std::vector<Engine::BundleWriter::Entry> entries;
    nlohmann::json shipped;
    for (const auto& name : manifest->GetAllAssetNames()) {
        auto asset = manifest->LoadAsset<Engine::TextAsset>(name);
        if (!asset) continue;
        auto json = nlohmann::json::parse(asset->text());
        if (name == "LocalAssetBundles.json") {
            for (const char* list : {"AssetBundleNames", "allAssetBundleNames"}) {
                auto& names = json[list];
                names.erase(std::remove(names.begin(), names.end(), "pkg-animals"), names.end());
            }
            shipped = json["allAssetBundleNames"];
        }
        entries.push_back({name, json.dump()});
    }
    nlohmann::json bundles = nlohmann::json::object();
    for (const auto& name : shipped) bundles[name.get<std::string>()] = {{"dependencies", nlohmann::json::array()}};
    std::erase_if(entries, [](const auto& entry) { return entry.path == "AssetBundleManifest.json"; });
    entries.push_back({"AssetBundleManifest.json", nlohmann::json{{"bundles", bundles}}.dump()});
    manifest->Unload(true);
    std::string error;
    ASSERT_TRUE(Engine::BundleWriter::Write(folder / "bundles" / "Bundles", entries, error)) << error;
}

// In the booted game: loads the package through the game's bundle loader, with the given id token
// in the authentication slot, and reads its first level; nothing when no bundle came.
std::optional<std::string> LoadAnimals(Engine::Runtime& runtime, const std::string& idToken, double dt = 1.0 / 60.0) {
    auto auth = std::make_shared<ContentTest::FakeAuth>();
    auth->token = idToken;
    KVKit::KVApp::Auth = auth;
    auto request = Quintara::Content::BundleResources::LoadBundleAsync("pkg-animals");
    // Some real time a frame, so that the download watchdog's game time stays near the network's.
    EXPECT_TRUE(Engine::Testing::RunUntilAnswered(
        runtime, [&] { return request->IsDone(); }, 20000, dt, std::chrono::milliseconds(5)));
    auto bundle = request->Bundle();
    if (!bundle) return std::nullopt;
    auto level = bundle->LoadAsset<Engine::TextAsset>("LevelConfig/levelId_30.json");
    std::string id = level ? nlohmann::json::parse(level->text()).value("Id", "") : "";
    Quintara::Content::BundleResources::UnloadBundle("pkg-animals");
    return id;
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The real game against the backend stand-in, reached through its settings: a package that is
// not shipped is refused on each hostile answer (the game database and the bundle cache stay as
// they were, the level screen goes on), then downloads and opens; the next start opens it from
// the cache with the stand-in stopped.
TEST(BootTest, APackageThatIsNotShippedDownloadsFromTheBackendAndOpensFromTheCacheWhenItIsGone) {
    Engine::Testing::TempDir data, content, certs;
    ContentWithoutAnimals(content.Path());
    std::string error;
    auto standIn = ContentTest::StandIn::Start(certs.Path(), error);
    if (!standIn) GTEST_SKIP() << error;
    standIn->AddContent("pkg-animals-v1", fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" / "pkg-animals");
    const std::string token = standIn->SignUp();
    ASSERT_FALSE(token.empty());
    setenv(KVKit::WebRequests::DevServerUrlSetting, standIn->server->BaseUrl().c_str(), 1);
    setenv("QUINTARA_BACKEND_CA_FILE", standIn->certificate.certificate.c_str(), 1);
    KVKit::WebRequests::SetHttpClient(nullptr);  // the game's client is made afresh, trusting the stand-in

    struct Hostile {
        const char* name;
        const char* route;
        Tools::Fault fault;
        const char* reason;
        double frame;
    };
    const Hostile hostile[] = {
        {"content name ../x", "/dlc/", Tools::Fault::HostileName, "names the content '../x'", 1.0 / 60.0},
        {"wrong CRC", "/dlc/", Tools::Fault::WrongCrc, "CRC32 mismatch", 1.0 / 60.0},
        {"other host", "/dlc/", Tools::Fault::OtherHost, "which may not serve bundles", 1.0 / 60.0},
        {"truncated body", "/bundles/", Tools::Fault::TruncatedBody, "Failed downloading dlc: pkg-animals-v1",
         1.0 / 60.0},
        {"500", "/dlc/", Tools::Fault::Status500, "with error: 500", 1.0 / 60.0},
        {"stall", "/bundles/", Tools::Fault::Stall, "Aborting the download of dlc pkg-animals-v1", 0.25},
    };
    std::vector<std::string> refused;
    std::optional<std::string> opened;
    std::string databaseBefore;
    std::map<std::string, std::string> cacheAfterHostile;
    const BootRun first = WatchedBoot(data.Path(),
                                      [&](Engine::Runtime& runtime, Engine::UiSystem&) {
                                          databaseBefore = FileBytes(data.Path() / "GamePersistence.db");
                                          for (const auto& h : hostile) {
                                              standIn->server->SetFault(h.route, h.fault);
                                              if (!LoadAnimals(runtime, token, h.frame)) refused.push_back(h.name);
                                              standIn->server->ClearFaults();
                                              standIn->server->ReleaseStalls();
                                              EXPECT_EQ(FileBytes(data.Path() / "GamePersistence.db"), databaseBefore)
                                                  << h.name;
                                              EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("Nonogram")) << h.name;
                                          }
                                          cacheAfterHostile = ContentTest::FilesUnder(data.Path() / "BundleCache");
                                          EXPECT_FALSE(fs::exists(data.Path() / "google" / "pkg-animals-v1.json"));
                                          opened = LoadAnimals(runtime, token);
                                      },
                                      {.builtContent = content.Path(), .arrived = BootHarness::FirstSceneArrived});
    EXPECT_EQ(first.firstScene, "Nonogram");
    EXPECT_EQ(refused.size(), std::size(hostile));
    for (const auto& h : hostile) {
        const auto at = Positions(first.console, {h.reason});
        EXPECT_GE(at[0], 0) << h.name;
    }
    EXPECT_TRUE(cacheAfterHostile.empty());
    EXPECT_EQ(opened, "levelId_30");
    EXPECT_TRUE(fs::exists(data.Path() / "google" / "pkg-animals-v1.json"));
    EXPECT_FALSE(ContentTest::FilesUnder(data.Path() / "BundleCache").empty());

    // The next start, with the stand-in gone: the cached record and bundle serve.
    standIn->server.reset();
    std::optional<std::string> again;
    const BootRun second = WatchedBoot(
        data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) { again = LoadAnimals(runtime, token); },
        {.builtContent = content.Path(), .arrived = BootHarness::FirstSceneArrived});
    unsetenv(KVKit::WebRequests::DevServerUrlSetting);
    unsetenv("QUINTARA_BACKEND_CA_FILE");
    KVKit::WebRequests::SetHttpClient(nullptr);
    EXPECT_EQ(again, "levelId_30");
    // (The start-up's own package loads already ask for it: the backend cannot answer, the record
    // cached in the data folder serves.)
    EXPECT_GE(Positions(second.console, {"fetched metadata from (" + data.Path().string()})[0], 0);
    // No id token in the game's log.
    for (const auto& line : first.console) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace

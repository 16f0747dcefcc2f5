#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "content/bundles/BundleResources.h"
#include "content/bundles/BundleResourcesProvider.h"
#include "content/campaigns/ICampaignResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "engine/assets/BundleWriter.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "framework/async/Task.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/SQLDatabase.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/SignalDispatcher.h"

namespace Quintara::Campaign::Testing {

// Remote configuration from a table of texts by key.
class FakeRemoteConfig : public KVKit::IRemoteConfig {
public:
    // The campaigns' records as shipped: nothing priced or dated.
    std::map<std::string, std::string> values{
        {"PackCostRemoteConfig", R"({"IsActive": false, "DefaultValue": {}, "PackCostOverride": {}})"},
        {"PackReleaseDateRemoteConfig", R"({"IsActive": false, "DefaultValue": {}, "PackDateOverride": {}})"},
        {"ExpertRemoteConfig", R"({"FeatureEnabled": false, "CanUnlockWithStars": false, "StarsToUnlock": 100})"},
    };
    // Looks the key up on each call, so a test may edit `values` at any time before the read. An
    // unknown key gives an empty string and adds no entry, because find is used instead of
    // operator[].
    std::string GetValue(const std::string& key) override {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    // Empty even for keys present in `values`; only GetValue reads the table.
    std::string GetRemoteValue(const std::string&) override { return {}; }
};

// Records the scenes asked for.
class RecordingSceneLoader : public SceneManagement::ISceneLoader {
public:
    // One request, in the order made. `withLoading` tells which of the two load methods was
    // called, since both append to the same list.
    struct Load {
        std::string bundle, scene;
        Engine::LoadSceneMode mode;
        bool withLoading;
        std::shared_ptr<SceneManagement::SceneArguments> args;
    };
    // Loading a scene does not change this; a test that needs a current scene sets `current`
    // itself.
    const std::string& CurrentSingleScene() const override { return current; }
    void SetArgumentsForScene(const std::string&, const std::string&,
                              std::shared_ptr<SceneManagement::SceneArguments>) override {}
    void LoadScene(const std::string& bundle, const std::string& scene, Engine::LoadSceneMode mode,
                   std::shared_ptr<SceneManagement::SceneArguments> args) override {
        loads.push_back({bundle, scene, mode, false, std::move(args)});
    }
    KVKit::Task<void> LoadSceneWithLoading(const std::string& bundle, const std::string& scene,
                                           std::shared_ptr<SceneManagement::SceneArguments> args) override {
        // The caller passes no mode here, so Single is recorded. The task returned is already
        // finished, so awaiting it needs no frame to pass.
        loads.push_back({bundle, scene, Engine::LoadSceneMode::Single, true, std::move(args)});
        return KVKit::Task<void>::FromResult();
    }
    void UnloadScene(const std::string&, const std::string&) override {}
    // Null even after a load that carried arguments; those are found in the matching entry of
    // `loads`.
    std::shared_ptr<SceneManagement::SceneArguments> GetSceneArguments(const std::string&,
                                                                       const std::string&) const override {
        return nullptr;
    }
    void UnloadSceneArguments(const std::string&, const std::string&) override {}
    bool IsSceneLoaded(const std::string&) const override { return false; }
    void Dispose() override {}

    std::string current;
    std::vector<Load> loads;
};

// A campaign bundle's configurations held in memory.
class FakeCampaignResourcesProvider : public Content::ICampaignResourcesProvider {
public:
    std::shared_ptr<Content::CampaignConfig> Config() const override { return config; }
    bool IsFallback() const override { return false; }
    bool AllDownloadsWereSuccessful() const override { return true; }
    const std::map<std::string, bool>& PackageDownloadStatus() const override { return status_; }
    // Returns the stored object itself, not a copy, so changes made by the caller show in
    // `packages`. An unknown id ends with null before `config` is touched; for a known id `config`
    // must be set, as it is dereferenced.
    KVKit::Task<std::shared_ptr<Content::PackageConfig>> LoadPackageConfig(const std::string& packageId) override {
        auto it = packages.find(packageId);
        if (it == packages.end()) co_return nullptr;
        // The flag is worked out afresh on each load and overwrites whatever the test put there.
        // With packages "a" and "b" and ExtraPackageIds holding "b", loading "a" gives false and
        // loading "b" gives true.
        it->second->IsVip = false;
        for (const auto& extra : config->ExtraPackageIds)
            if (extra == packageId) it->second->IsVip = true;
        co_return it->second;
    }
    // Counts the call but loads nothing, so IsVip stays as it was until LoadPackageConfig is used.
    KVKit::Task<void> CacheAllPackageConfigs() override {
        ++cacheCalls;
        co_return;
    }
    void DownloadDependencies() override {}
    float GetProgress() const override { return 1.0f; }
    bool IsReady() const override { return config != nullptr; }
    Content::CampaignResourcesProviderAwaiter GetAwaiter() override {
        // The callback runs the continuation on the spot instead of keeping it for later, so no
        // download or frame has to complete first.
        return Content::CampaignResourcesProviderAwaiter(*this, [](std::function<void()> then) { then(); });
    }
    // Only counts, leaving `config` and `packages` usable, so a test can check how often its owner
    // disposed it.
    void Dispose() override { ++disposeCalls; }

    std::shared_ptr<Content::CampaignConfig> config;
    std::map<std::string, std::shared_ptr<Content::PackageConfig>> packages;
    int cacheCalls = 0;
    int disposeCalls = 0;

private:
    std::map<std::string, bool> status_;
};

// The package is not added to any provider; a test puts it into `packages` under the id it will be
// loaded by.
inline std::shared_ptr<Content::PackageConfig> Package(std::string id, std::vector<std::string> levelIds,
                                                       std::vector<std::string> bundles = {}) {
    auto package = std::make_shared<Content::PackageConfig>();
    package->Id = std::move(id);
    package->LevelIds = std::move(levelIds);
    package->DependentAssetBundles = std::move(bundles);
    return package;
}

// The JSON of a 5x5 classic level painted in full (unique by its clues).
inline std::string LevelJson(const std::string& id, int price = 0) {
    std::string values;
    // Writes 25 values, one for each cell of the 5 by 5 grid. The first has no comma before it,
    // which keeps the array valid JSON.
    for (int i = 0; i < 25; ++i) values += i ? ",true" : "true";
    // The id goes in unescaped, so it must not contain quotes or backslashes.
    return R"({"Kind":"Classic","Id":")" + id + R"(","Solution":{"width":5,"height":5,"values":[)" + values +
           R"(]},"Price":)" + std::to_string(price) + "}";
}

// A game database in a temporary folder, the service locator with a signal dispatcher, remote
// configuration and scene loader, an analytics recorder, and a frame loop on the manual clock.
class CampaignFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it before using `database` or `recorder`,
    // which are null until then.
    void SetUp() override {
        database = std::make_shared<Persistence::SQLDatabase>(
            "GamePersistence", (dir.Path() / "GamePersistence.db").string(), Persistence::GameTables::All());
        // The lambda holds its own reference to the database, so the locator keeps it alive until
        // TearDown replaces it. The service registered next is the same instance, so both routes
        // see the same rows.
        Persistence::DatabaseUtils::SetDatabaseLocator([db = database] { return db; });
        ServiceLocator::GameServices::RegisterService<Persistence::IDatabase>(database);
        ServiceLocator::GameServices::RegisterService<KVKit::IRemoteConfig>(remoteConfig);
        ServiceLocator::GameServices::RegisterService<SceneManagement::ISceneLoader>(sceneLoader);
        ServiceLocator::GameServices::RegisterService<GameSignals::ISignalDispatcher>(dispatcher);
        recorder = std::make_shared<Analytics::AnalyticsRecorder>();
        Analytics::KVAnalytics::Instance().SetRecorder(recorder);
    }
    // Global access is withdrawn first and the database disposed last, so neither the locator nor
    // the services can hand out a disposed database.
    void TearDown() override {
        Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
        Persistence::DatabaseUtils::SetDatabaseLocator(nullptr);
        ServiceLocator::GameServices::Clear();
        database->Dispose();
    }

    // Passing false still stores a row, which differs from having none, though LevelCompleted
    // answers false in both cases.
    void CompleteLevel(const std::string& levelId, bool completed = true) {
        auto row = Persistence::LevelProgressDao::FromLevelId(CampaignType::Classic, levelId);
        row.Completed = completed;
        database->InsertData(row);
    }
    void StorePackRow(const std::string& id, bool completed) {
        Persistence::PackProgressDao row;
        row.Id = id;
        row.Completed = completed;
        database->InsertData(row);
    }
    // An empty optional means no row was stored, which lets a test tell a missing pack from one
    // stored as not completed.
    std::optional<Persistence::PackProgressDao> PackRow(const std::string& id) {
        return database->GetObjectOrDefault<Persistence::PackProgressDao>("Id", id);
    }
    bool LevelCompleted(const std::string& id) {
        auto row = database->GetObjectOrDefault<Persistence::LevelProgressDao>("Id", id);
        return row && row->Completed;
    }

    // Writes bundles (name to entries) and their manifest into a folder and loads from it.
    void UseBundles(const std::map<std::string, std::vector<Engine::BundleWriter::Entry>>& bundles) {
        const auto folder = dir.Path() / "bundles";
        std::filesystem::create_directories(folder);
        std::string manifest = R"({"bundles": {)";
        bool first = true;
        for (const auto& [name, entries] : bundles) {
            std::string error;
            // A failed assertion leaves only this helper, not the calling test, so the provider is
            // then not replaced.
            ASSERT_TRUE(Engine::BundleWriter::Write(folder / name, entries, error)) << error;
            // Bundles "a" and "b" give {"bundles": {"a": {"dependencies": []}, "b":
            // {"dependencies": []}}}. An empty map gives {"bundles": {}}.
            manifest += (first ? "\"" : ", \"") + name + R"(": {"dependencies": []})";
            first = false;
        }
        manifest += "}}";
        std::string error;
        ASSERT_TRUE(Engine::BundleWriter::Write(folder / "Bundles", {{"AssetBundleManifest.json", manifest}}, error))
            << error;
        // Created only after the bundles and the manifest are on disk, since it is pointed at that
        // folder.
        bundleProvider = std::make_shared<Content::BundleResourcesProvider>(folder);
        Content::BundleResources::SetProvider(bundleProvider);
    }

    // Steps frames until the task has ended.
    template <class T>
    bool Await(const KVKit::Task<T>& task) {
        // The task is only polled, so its result or exception stays in it for the test to read
        // afterwards.
        return Engine::Testing::RunUntilAnswered(runtime, [&] { return task.IsCompleted(); });
    }

    Engine::Runtime runtime;
    // Declared before `database`, so it is destroyed after the fixture's reference to the database
    // file's owner is released.
    Engine::Testing::TempDir dir;
    std::shared_ptr<Persistence::SQLDatabase> database;
    // The fakes exist from construction, so a test can fill them before or after SetUp. GoogleTest
    // builds a new fixture for each test, so their contents do not carry over.
    std::shared_ptr<FakeRemoteConfig> remoteConfig = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<RecordingSceneLoader> sceneLoader = std::make_shared<RecordingSceneLoader>();
    std::shared_ptr<GameSignals::SignalDispatcher> dispatcher = std::make_shared<GameSignals::SignalDispatcher>();
    std::shared_ptr<Analytics::AnalyticsRecorder> recorder;
    std::shared_ptr<Content::BundleResourcesProvider> bundleProvider;
};

}  // namespace Quintara::Campaign::Testing

/*
 * Tests versioned fixtures, which are migration steps run in number order up to a target version.
 * FixtureRunner compares the target with the version saved in preferences under a name plus
 * FixVersion, runs what lies between and saves progress as it goes. FixtureManager runs the KV
 * provider first and the game's only if that succeeds. Most tests therefore set a saved version,
 * run, and read the version back.
 */
#include <gtest/gtest.h>

#include "engine/testsupport/TempDir.h"
#include "framework/ArgumentNullException.h"
#include "framework/InvalidOperationException.h"
#include "persistence/DataMigrationMethods.h"
#include "persistence/FixtureManager.h"
#include "persistence/FixtureManagerFactory.h"
#include "persistence/FixtureRunner.h"
#include "persistence/KVDBPlayerPrefs.h"
#include "persistence/KVFixturesProvider.h"
#include "persistence/KVPlayerPrefs.h"
#include "persistence/LibraryDatabase.h"
#include "persistence/tests/LogCapture.h"

namespace KVKit {
namespace {

// A provider whose fixtures record that they ran; a fixture listed in `failing` throws.
class ScriptedProvider : public IFixturesProvider {
public:
    // The map entries hold a bare this, so the provider must be alive when they run. A failing
    // fixture throws before push_back, so ran lists only the fixtures that finished, in order.
    ScriptedProvider(int target, std::vector<int> versions, std::vector<int> failing = {}) : target_(target) {
        fixtures_ = std::make_shared<std::map<int, Fixture>>();
        for (int v : versions) {
            const bool fails = std::find(failing.begin(), failing.end(), v) != failing.end();
            (*fixtures_)[v] = [this, v, fails] {
                if (fails) throw std::runtime_error("broken data");
                ran.push_back(v);
            };
        }
    }
    int TargetVersion() override { return target_; }
    std::shared_ptr<std::map<int, Fixture>> GetFixturesByVersion() override { return fixtures_; }
    std::vector<int> ran;

private:
    int target_;
    std::shared_ptr<std::map<int, Fixture>> fixtures_;
};

class FixtureTest : public ::testing::Test {
protected:
    // prefs_ and runner_ are already built when this installs the database instance. TearDown
    // takes the instance away again before dir_ is destroyed.
    void SetUp() override {
        LibraryDatabase::SetInstance(std::make_shared<LibraryDatabase>((dir_ / "KVDatabase.db").string()));
        KVPlayerPrefs::SetInstance(nullptr);
    }
    void TearDown() override { LibraryDatabase::SetInstance(nullptr); }

    Engine::Testing::TempDir dir_;
    Quintara::Persistence::Testing::LogCapture log_;
    std::shared_ptr<IPlayerPrefs> prefs_ = std::make_shared<KVDBPlayerPrefs>();
    FixtureRunner runner_{prefs_};
};

TEST_F(FixtureTest, FreshInstallStoresTargetsWithoutRunningAnything) {
    auto manager = FixtureManagerFactory::Create(std::make_shared<Quintara::Persistence::DataMigrationMethods>(),
                                                 [] { return true; });
    EXPECT_TRUE(manager->RunFixtures());
    EXPECT_EQ(prefs_->Get<int>("KVFixVersion", -1), 1);
    EXPECT_EQ(prefs_->Get<int>("GameFixVersion", -1), 0);
    // The date is what KV fixture 1 stores, so its absence shows that the version went to 1
    // without the fixture running.
    EXPECT_FALSE(prefs_->HasKey("kv_creation_date"));
    EXPECT_TRUE(log_.Contains("No saved version for KV. Skipping fixtures"));
    EXPECT_EQ(manager->KVFixtureVersion(), 1);
    EXPECT_EQ(manager->GameFixtureVersion(), 0);

    log_.Clear();
    EXPECT_TRUE(manager->RunFixtures());
    EXPECT_TRUE(log_.Contains("Running KV fixtures from version 1 to 1."));
}

TEST_F(FixtureTest, UpgradedInstallGetsTheSmallestCreationDate) {
    // A saved 0 counts as an existing version, so fixture 1 runs; with no saved version it would
    // be skipped.
    prefs_->Set<int>("KVFixVersion", 0);
    auto manager = FixtureManagerFactory::Create(std::make_shared<Quintara::Persistence::DataMigrationMethods>(),
                                                 [] { return false; });
    EXPECT_TRUE(manager->RunFixtures());
    EXPECT_EQ(prefs_->Get<int>("KVFixVersion", -1), 1);
    auto rows = prefs_->GetAllUserPrefs();
    auto date = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.id == "kv_creation_date"; });
    ASSERT_NE(date, rows.end());
    EXPECT_EQ(date->data, "\"0001-01-01T00:00:00\"");
    EXPECT_EQ(date->objectFullNameType, "System.DateTime");
    EXPECT_TRUE(log_.Contains("fixture 1 of KV ran successfully"));
}

TEST_F(FixtureTest, CreationDateIsNeverOverwritten) {
    prefs_->Set<DateTime>("kv_creation_date", DateTime{2022, 5, 6});
    KVFixturesProvider provider(prefs_, [] { return false; });
    provider.SetCreationDate();
    EXPECT_EQ(prefs_->Get<DateTime>("kv_creation_date", DateTime{}).Year, 2022);
}

TEST_F(FixtureTest, RunsInOrderStopsAtAGapAndKeepsTheLastSuccess) {
    // Target 3 with fixtures 1 and 3 only: 1 runs and is saved, 2 is missing and throws, and 3 is
    // not attempted.
    auto provider = std::make_shared<ScriptedProvider>(3, std::vector<int>{1, 3});
    prefs_->Set<int>("TestFixVersion", 0);
    try {
        runner_.Run(provider, "Test");
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "[FixtureRunner] Missing fixture method. Version: 2");
    }
    EXPECT_EQ(provider->ran, std::vector<int>{1});
    EXPECT_EQ(prefs_->Get<int>("TestFixVersion", -1), 1);
}

TEST_F(FixtureTest, AFailingFixtureIsRetriedAndBlocksTheGameFixtures) {
    auto kv = std::make_shared<ScriptedProvider>(2, std::vector<int>{1, 2}, std::vector<int>{2});
    auto game = std::make_shared<ScriptedProvider>(1, std::vector<int>{1});
    prefs_->Set<int>("KVFixVersion", 0);
    prefs_->Set<int>("GameFixVersion", 0);
    // The game provider is passed before the KV one, though KV runs first; swapped arguments would
    // still compile.
    FixtureManager manager(std::make_shared<FixtureRunner>(prefs_), game, kv);
    EXPECT_FALSE(manager.RunFixtures());
    EXPECT_EQ(kv->ran, std::vector<int>{1});
    EXPECT_TRUE(game->ran.empty());
    // Fixture 1 was saved before 2 threw, so the version stays at 1 and 2 is still due. A throwing
    // fixture is logged and gives false, unlike a missing one, which raises
    // InvalidOperationException.
    EXPECT_EQ(prefs_->Get<int>("KVFixVersion", -1), 1);
    EXPECT_TRUE(log_.Contains("Error executing fixture for version 2 of KV. Error: broken data"));
    EXPECT_TRUE(log_.Contains("[FixtureManager] KV Library fixtures failed."));
}

TEST_F(FixtureTest, DowngradeRunsNothingAndEmptyEntriesAreProgrammingErrors) {
    auto provider = std::make_shared<ScriptedProvider>(1, std::vector<int>{1});
    // The saved 4 is above the target 1: the run succeeds, does nothing and must not lower the
    // saved version.
    prefs_->Set<int>("DownFixVersion", 4);
    EXPECT_TRUE(runner_.Run(provider, "Down"));
    EXPECT_TRUE(provider->ran.empty());
    EXPECT_EQ(prefs_->Get<int>("DownFixVersion", -1), 4);

    auto holes = std::make_shared<ScriptedProvider>(1, std::vector<int>{});
    // Key 1 exists but its fixture is null, which is refused with the same exception type as a
    // missing key.
    holes->GetFixturesByVersion()->emplace(1, nullptr);
    prefs_->Set<int>("HoleFixVersion", 0);
    EXPECT_THROW(runner_.Run(holes, "Hole"), InvalidOperationException);

    EXPECT_THROW(FixtureRunner(nullptr), ArgumentNullException);
    EXPECT_THROW(runner_.Run(nullptr, "x"), ArgumentNullException);
    EXPECT_THROW(FixtureManager(nullptr, provider), ArgumentNullException);
    try {
        FixtureManager(std::make_shared<FixtureRunner>(prefs_), nullptr);
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "gameFixturesProvider");
    }
}

}  // namespace
}  // namespace KVKit

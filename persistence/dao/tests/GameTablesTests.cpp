/*
 * Tests the game's table classes against a real SQLite database file in a temporary folder. Each
 * test gets a new database, registered as the one that operations without a database argument
 * find, so both styles of call meet the same rows. The tests write through the table classes and
 * then read back through the database, which shows what was stored and not just what an object
 * holds in memory. The last test also opens a second database out of a save archive.
 */
#include <gtest/gtest.h>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/dao/CompletedSurveyDao.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/dao/PackageRewardDao.h"
#include "persistence/dao/PowerupDao.h"
#include "persistence/dao/SurpriseLevelsDao.h"
#include "persistence/dao/WhatsNewSeenDao.h"
#include "persistence/savearchive/SaveFile.h"
#include "persistence/sql/CommonSQLQueries.h"
#include "persistence/sql/DatabaseUtils.h"

namespace Quintara::Persistence {
namespace {

// Members are destroyed in reverse order, so db_ lets go of its file before dir_ goes away.
class GameTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ =
            std::make_shared<SQLDatabase>("GamePersistence", (dir_ / "GamePersistence.db").string(), GameTables::All());
        // The lambda holds its own shared_ptr, so the database lives as long as the locator is
        // registered.
        DatabaseUtils::SetDatabaseLocator([db = db_] { return db; });
    }
    // Drops the locator's reference as well; otherwise the database would outlive the test's
    // folder and be found by the next user of the locator.
    void TearDown() override { DatabaseUtils::SetDatabaseLocator(nullptr); }

    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
    std::shared_ptr<SQLDatabase> db_;
};

TEST_F(GameTablesTest, LevelProgressDefaultsCountsAndCompletion) {
    const auto fresh = LevelProgressDao::FromLevelId(Campaign::CampaignType::Daily, "d1");
    // The largest 32-bit int stands for no record, so that a real time is always smaller or equal.
    EXPECT_EQ(fresh.FastestTimeInSeconds, 2147483647);
    EXPECT_FALSE(fresh.HasRecordTime());
    EXPECT_FALSE(fresh.Completed);
    EXPECT_EQ(LevelProgressDao::GetCompletedCount(*db_), 0);

    LevelProgressDao::ForceCompletion(*db_, Campaign::CampaignType::Expert, "e1");
    auto played = LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "c1");
    played.AttemptCount = 3;
    played.FastestTimeInSeconds = 40;
    db_->InsertData(played);
    // c1 is stored as Classic and the call says Expert: the stored type must win, and the type
    // argument counts only for a new row such as e1.
    LevelProgressDao::ForceCompletion(*db_, Campaign::CampaignType::Expert, "c1");  // keeps the stored row's values

    auto c1 = db_->GetObjectOrDefault<LevelProgressDao>("Id", "c1");
    ASSERT_TRUE(c1);
    EXPECT_TRUE(c1->Completed);
    EXPECT_EQ(c1->AttemptCount, 3);
    EXPECT_EQ(c1->Type, Campaign::CampaignType::Classic);
    EXPECT_TRUE(c1->HasRecordTime());
    EXPECT_EQ(db_->GetObjectOrDefault<LevelProgressDao>("Id", "e1")->Type, Campaign::CampaignType::Expert);
    // Both forced levels count, e1 and c1. The three attempts below are all c1's, since forcing a
    // completion adds none.
    EXPECT_EQ(LevelProgressDao::GetCompletedCount(*db_), 2);
    EXPECT_EQ(LevelProgressDao::GetTotalLevelAttempts(*db_), 3);

    LevelProgressDao::MarkAsBought(*db_, *c1);
    EXPECT_TRUE(db_->GetObjectOrDefault<LevelProgressDao>("Id", "c1")->Bought);
}

TEST_F(GameTablesTest, CountWithoutResultRowLogsAndGivesTheDefault) {
    // The unknown column makes the query fail, so the caller's default of -1 comes back, which no
    // real count can be mistaken for.
    EXPECT_EQ(CommonSQLQueries::GetCount<PackProgressDao>(*db_, "NoSuchColumn = 1", "Id", -1), -1);
    EXPECT_TRUE(log_.Contains("[CommonSQLQueries] The count of PackProgressDao returned no row."));
    // This overload takes no database and uses the registered one; the 0 is a true count of an
    // empty table.
    EXPECT_EQ(CommonSQLQueries::GetCount<PackProgressDao>("Completed = 1", "Id"), 0);
}

TEST_F(GameTablesTest, PackProgressBoughtStatusNeverClearsAndBuySaves) {
    PackProgressDao pack;
    pack.Id = "p1";
    auto no = [](const std::string&) { return false; };
    auto yes = [](const std::string& id) { return id == "p1"; };
    // The second callback may be null; the first one's answer then decides alone.
    pack.UpdateBoughtStatus(no, nullptr);
    EXPECT_FALSE(pack.Bought);
    pack.UpdateBoughtStatus(no, yes);
    EXPECT_TRUE(pack.Bought);
    // Both callbacks now answer no, yet the flag raised by the previous call has to stay.
    pack.UpdateBoughtStatus(no, no);
    EXPECT_TRUE(pack.Bought);
    EXPECT_FALSE(db_->GetObjectOrDefault<PackProgressDao>("Id", "p1"));  // not saved

    PackProgressDao other;
    other.Id = "p2";
    other.Completed = true;
    // Unlike the update above, this writes the row. The whole object is stored, so Completed set
    // in memory is counted below as well.
    other.Buy();
    EXPECT_TRUE(db_->GetObjectOrDefault<PackProgressDao>("Id", "p2")->Bought);
    EXPECT_EQ(PackProgressDao::GetCompletedCount(*db_), 1);
}

TEST_F(GameTablesTest, PackageRewardLookupCreatesTheRow) {
    // The question itself inserts an unclaimed row, which the next line finds.
    EXPECT_FALSE(PackageRewardDao::IsPackageRewardClaimed(*db_, "s1"));
    ASSERT_TRUE(db_->GetObjectOrDefault<PackageRewardDao>("PackageId", "s1"));
    PackageRewardDao::MarkRewardAsClaimed(*db_, "s1");
    EXPECT_TRUE(PackageRewardDao::IsPackageRewardClaimed(*db_, "s1"));
    PackageRewardDao::MarkRewardAsNotClaimed(*db_, "s1");
    EXPECT_FALSE(PackageRewardDao::IsPackageRewardClaimed(*db_, "s1"));
    // Asking, claiming and taking the claim back all worked on the one row for s1.
    EXPECT_EQ(db_->GetTable<PackageRewardDao>().size(), 1u);
}

TEST_F(GameTablesTest, PowerupFlagsAndOnboardingAndSurveys) {
    using Nonogram::PowerupType;
    EXPECT_FALSE(PowerupDao::WasPowerupUsed(PowerupType::ChooseLine));
    PowerupDao::PersistPowerupUsed(PowerupType::ChooseLine);
    // The second write must keep the flag set by the first; the checks below read both from the
    // same row.
    PowerupDao::PersistPowerupTutorialSeen(PowerupType::ChooseLine);
    EXPECT_TRUE(PowerupDao::WasPowerupUsed(PowerupType::ChooseLine));
    EXPECT_TRUE(PowerupDao::WasPowerupTutorialSeen(PowerupType::ChooseLine));
    // Nothing was stored for ErrorScan, and asking must not store it: the table still holds the
    // single ChooseLine row.
    EXPECT_FALSE(PowerupDao::WasPowerupTutorialSeen(PowerupType::ErrorScan));
    EXPECT_EQ(db_->GetTable<PowerupDao>().size(), 1u);

    EXPECT_FALSE(CompletedOnboardingDao::IsOnboardingCompleted(*db_, CompletedOnboarding::SeenDailyExplanation));
    CompletedOnboardingDao::MarkAsCompleted(*db_, CompletedOnboarding::SeenDailyExplanation);
    EXPECT_TRUE(CompletedOnboardingDao::IsOnboardingCompleted(*db_, CompletedOnboarding::SeenDailyExplanation));

    CompletedSurveyDao::PersistCompletedSurvey("s-9");
    // The first completion is silent; the warning belongs to the repeat, which must also leave a
    // single row.
    EXPECT_FALSE(log_.Contains("already been completed"));
    CompletedSurveyDao::PersistCompletedSurvey("s-9");
    EXPECT_TRUE(log_.Contains(Engine::LogType::Warning,
                              "Attempted to mark survey ('s-9') that has already been completed as done."));
    EXPECT_EQ(db_->GetTable<CompletedSurveyDao>().size(), 1u);
    EXPECT_TRUE(CompletedSurveyDao::GetSurveyCompletionPersistence("s-9"));
}

TEST_F(GameTablesTest, OperationsWithoutARegisteredDatabaseAnswerDefaults) {
    DatabaseUtils::SetDatabaseLocator(nullptr);
    // With nowhere to write, the call must return quietly, and the flag then reads as false.
    PowerupDao::PersistPowerupUsed(Nonogram::PowerupType::RandomLine);
    EXPECT_FALSE(PowerupDao::WasPowerupUsed(Nonogram::PowerupType::RandomLine));
    EXPECT_FALSE(CompletedSurveyDao::GetSurveyCompletionPersistence("x"));
    // The caller's default, 5, comes back in place of a count.
    EXPECT_EQ(CommonSQLQueries::GetCount<PackProgressDao>("Completed = 1", "Id", 5), 5);
}

TEST_F(GameTablesTest, LegacyKeyConversions) {
    struct Case {
        std::string key;
        std::optional<CompletedOnboarding> expected;
    };
    // The keys are the old spellings, matched exactly: "firstPlay" converts, while "FirstPlay",
    // the enumerator's own name, is refused.
    const std::vector<Case> onboarding = {
        {"ExpertUnlockedAlert", CompletedOnboarding::ExpertUnlockedAlert},
        {"firstPlay", CompletedOnboarding::FirstPlay},
        {"First_Steps_PackComplete_ReturnedToLobby", CompletedOnboarding::FirstStepsPackCompleteReturnedToLobby},
        {"seenExplanation", CompletedOnboarding::SeenDailyExplanation},
        {"FirstPlay", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : onboarding) {
        if (c.expected) {
            EXPECT_EQ(CompletedOnboardingDao::GetCompletedOnboardingFromLegacy(c.key), *c.expected) << c.key;
        } else {
            try {
                CompletedOnboardingDao::GetCompletedOnboardingFromLegacy(c.key);
                // Reached only when the conversion did not throw, which is the failure here.
                ADD_FAILURE() << c.key;
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "Cannot convert: " + c.key);
            }
        }
    }

    struct WhatsNewCase {
        std::string key;
        std::optional<int> id;
    };
    // Names must match in full and in case, so "June" and "whatsnewjune" give nothing, while "7"
    // is taken as the value 7.
    const std::vector<WhatsNewCase> whatsNew = {{"WhatsNewJune", 4},
                                                {"WhatsNewPuzzlesPuzzles", 9},
                                                {"June", std::nullopt},
                                                {"whatsnewjune", std::nullopt},
                                                {"7", 7},
                                                {"7x", std::nullopt},
                                                {"", std::nullopt}};
    for (const auto& c : whatsNew) {
        auto row = WhatsNewSeenDao::CreateWhatsNewDao(c.key);
        // Checked before the values are compared: once both sides agree on presence, c.id can be
        // dereferenced whenever row can.
        ASSERT_EQ(row.has_value(), c.id.has_value()) << c.key;
        if (row) {
            EXPECT_EQ(static_cast<int>(row->Id), *c.id) << c.key;
        }
    }
}

TEST_F(GameTablesTest, SurpriseLevelsAreKeyedByDate) {
    const KVKit::DateTime july31{2020, 7, 31, 10, 0, 0};
    EXPECT_EQ(SurpriseLevelsDao::GetIdFromDate(july31), 20200731);
    // One-digit months and days keep their zeros: 20210000 + 100 + 2.
    EXPECT_EQ(SurpriseLevelsDao::GetIdFromDate(KVKit::DateTime{2021, 1, 2}), 20210102);
    EXPECT_FALSE(SurpriseLevelsDao::LoadDaoForDate(*db_, july31));
    SurpriseLevelsDao::SaveDaoForDate(*db_, july31);
    // Another hour of the same day has to find the row saved for 10:00.
    auto row = SurpriseLevelsDao::LoadDaoForDate(*db_, KVKit::DateTime{2020, 7, 31, 23, 0, 0});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Id, 20200731);
}

TEST_F(GameTablesTest, LoadsADatabaseCopyOutOfAnArchive) {
    // A separate file plays the other device's database; its level is absent from db_, so finding
    // it proves which database was read.
    auto remoteDb = std::make_unique<SQLDatabase>("Remote", (dir_ / "remote.db").string(), GameTables::All());
    remoteDb->InsertData(LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "remote-level"));
    SaveFile save;
    const std::string archived = (dir_ / "GamePersistence.db").string();
    // The first entry is no database, so the right one has to be picked by its name and not by
    // position. The archived path is the live database's own, which is why the copy needs another
    // file name.
    save.FilesInSave = {{(dir_ / "KVDatabase.db").string(), {1, 2}}, {archived, remoteDb->GetBytes()}};

    auto copy = DatabaseUtils::LoadSaveFileDatabase("GamePersistence", save, "tmpConflictSaveCloud",
                                                    {&LevelProgressDao::Table(), &PackProgressDao::Table()});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->DBPath(), (dir_ / "GamePersistence_tmpConflictSaveCloud.db").string());
    EXPECT_EQ(copy->DatabaseName(), "GamePersistence_tmpConflictSaveCloud");
    EXPECT_TRUE(copy->GetObjectOrDefault<LevelProgressDao>("Id", "remote-level"));
    // The live database is untouched.
    EXPECT_FALSE(db_->GetObjectOrDefault<LevelProgressDao>("Id", "remote-level"));
    // No entry of the save has this name, so there is no database to return.
    EXPECT_FALSE(DatabaseUtils::LoadSaveFileDatabase("Nothing", save, "t", {}));

    // Only the file's name changes: a folder whose name holds ".db" or the database's name stays.
    const auto folder = dir_ / "saves.db" / "GamePersistence";
    // The copy is written next to the archived path, so that folder has to exist.
    std::filesystem::create_directories(folder);
    SaveFile nested;
    nested.FilesInSave = {{(folder / "KVDatabase.db").string(), {1, 2}},
                          {(folder / "GamePersistence.db").string(), remoteDb->GetBytes()}};
    auto inFolder = DatabaseUtils::LoadSaveFileDatabase("GamePersistence", nested, "tmp", {&LevelProgressDao::Table()});
    ASSERT_TRUE(inFolder);
    EXPECT_EQ(inFolder->DBPath(), (folder / "GamePersistence_tmp.db").string());
}

}  // namespace
}  // namespace Quintara::Persistence

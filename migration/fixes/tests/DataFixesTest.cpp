/*
 * Checks the data repairs on a real database, with generated daily content and a clock the test
 * controls. A test stores rows, runs a repair and looks at which rows remain and whether the
 * repair's flag is set. The daily campaign is registered only when StartDailies is called, so the
 * same repairs can also be seen failing or waiting without it. Within a test the order of repairs
 * counts, since one sets the type or purchase mark by which the next decides what to delete.
 */
#include <gtest/gtest.h>

#include "campaigns/testsupport/CampaignTestSupport.h"
#include "campaigns/testsupport/DailyCampaignTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "migration/fixes/DataFixes.h"
#include "migration/parser/RowMigrations.h"
#include "migration/parser/SettingsMigrations.h"
#include "migration/testsupport/LegacySaveBuilder.h"
#include "migration/testsupport/MapCredits.h"
#include "persistence/dao/DailyBoughtDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"

namespace Quintara::Migration {
namespace {

using Campaign::CampaignType;
using Campaign::Testing::GeneratedDailies;
using Campaign::Testing::ManualDailyClock;
using Persistence::LevelProgressDao;

// The daily campaign over the generated content (a package a month from January 2017) and a
// real game database.
class DataFixesTest : public Campaign::Testing::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        // The repairs keep their flags here; a store shared between tests would let an earlier run
        // turn a later one into a no-op.
        Persistence::KVPlayerPrefs::SetInstance(std::make_shared<Persistence::Testing::MemoryPlayerPrefs>());
    }
    void TearDown() override {
        // The campaign goes before the fixture it was built on. Tests that never start it leave
        // the pointer null.
        if (campaign_) campaign_->Dispose();
        campaign_.reset();
        CampaignFixture::TearDown();
    }
    // The assertions here end only this helper, not the test that called it.
    void StartDailies() {
        remoteConfig->values["DailyPurchaseRemoteConfig"] = R"({"Price": "100"})";
        auto task = Campaign::Testing::RegisterDailyCampaign(
            GeneratedDailies::ResourcesProvider(GeneratedDailies::UseBuiltBundles()), clock_.Clock());
        ASSERT_TRUE(Await(task));
        campaign_ = task.Result();
        ASSERT_TRUE(campaign_);
    }
    // Stores a level with the given best time; withBoard adds a saved board under the same id, so
    // a test can check that a deletion reaches both tables.
    void Store(const std::string& id, CampaignType type, int best, bool withBoard = false) {
        auto row = LevelProgressDao::FromLevelId(type, id);
        row.FastestTimeInSeconds = best;
        database->InsertData(row);
        if (!withBoard) return;
        Persistence::LevelSaveStateDao board;
        board.Id = id;
        database->InsertData(board);
    }
    bool Has(const std::string& id) { return database->GetObjectOrDefault<LevelProgressDao>("Id", id).has_value(); }
    bool HasBoard(const std::string& id) {
        return database->GetObjectOrDefault<Persistence::LevelSaveStateDao>("Id", id).has_value();
    }
    // For tasks that must succeed. One that is expected to fail has to be awaited in the test
    // itself.
    template <class T>
    void Run(KVKit::Task<T> task) {
        ASSERT_TRUE(Await(task));
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    Engine::Testing::LogCapture log_;
    // The last day of a month, so that "tomorrow" already lies in the next month's package.
    ManualDailyClock clock_{2018, 1, 31};
    std::shared_ptr<Campaign::DailyCampaignProgression> campaign_;
};

TEST_F(DataFixesTest, WithoutADailyCampaignTheDailyRepairsFailAndKeepTheirFlags) {
    auto typeFix = LevelProgressDaoMigration::FixDailyLevelsProgressDaoType();
    ASSERT_TRUE(Await(typeFix));
    // The missing campaign shows as a failed task, not as an exception thrown at the call.
    EXPECT_FALSE(typeFix.IsCompletedSuccessfully());
    EXPECT_FALSE(Persistence::KVPlayerPrefs::Get<bool>(LevelProgressDaoMigration::DailyLevelTypeFixKey, false));
    // This repair ends successfully without a campaign, so only the unset flag tells that it did
    // no work.
    Run(FixCompletedJulyDailies::Run());
    EXPECT_FALSE(FixCompletedJulyDailies::FixtureDone());
}

TEST_F(DataFixesTest, DailyRowsGetTheirTypeAndFutureAndNeverPlayedDaysGo) {
    StartDailies();
    // A daily level stored under the wrong type, for the type repair to correct.
    Store("levelId_20180105", CampaignType::Classic, 40);
    Store("levelId_20180131", CampaignType::Daily, 30);
    Store("levelId_20180201", CampaignType::Daily, 30, true);  // tomorrow, the first day looked at
    Store("levelId_20180317", CampaignType::Daily, 30);        // the 45th day looked at
    Store("levelId_20180318", CampaignType::Daily, 30);
    // No time, not bought and with a board: the one row here that the deletion of never-played
    // days must remove, from both tables.
    Store("levelId_20170610", CampaignType::Daily, LevelProgressDao::NoRecordTime, true);
    Store("levelId_20170611", CampaignType::Daily, 0);
    auto paid = LevelProgressDao::FromLevelId(CampaignType::Daily, "levelId_20170612");
    paid.Bought = true;
    database->InsertData(paid);
    Store("levelId_1", CampaignType::Classic, LevelProgressDao::NoRecordTime);

    // Comes first because the later deletion looks only at rows typed Daily. The row of 5 January
    // becomes one, but its time of 40 protects it.
    Run(LevelProgressDaoMigration::FixDailyLevelsProgressDaoType());
    EXPECT_EQ(database->GetObjectOrDefault<LevelProgressDao>("Id", "levelId_20180105")->Type, CampaignType::Daily);
    EXPECT_EQ(database->GetObjectOrDefault<LevelProgressDao>("Id", "levelId_1")->Type, CampaignType::Classic);

    // The first day looked at is 1 February; 44 days later is 17 March, the last one. The row of
    // 18 March therefore stays, and so does today's.
    Run(LevelProgressDaoMigration::FixFutureDailiesBeingCompleted(database));
    EXPECT_TRUE(Has("levelId_20180131"));
    EXPECT_FALSE(Has("levelId_20180201"));
    EXPECT_FALSE(HasBoard("levelId_20180201"));
    EXPECT_FALSE(Has("levelId_20180317"));
    EXPECT_TRUE(Has("levelId_20180318"));
    // Once a day: a row stored again the same day stays.
    Store("levelId_20180203", CampaignType::Daily, 30);
    Run(LevelProgressDaoMigration::FixFutureDailiesBeingCompleted(database));
    EXPECT_TRUE(Has("levelId_20180203"));

    LevelProgressDaoMigration::NukeDailiesThatWereNeverPlayed(database);
    EXPECT_FALSE(Has("levelId_20170610"));
    EXPECT_FALSE(HasBoard("levelId_20170610"));
    EXPECT_TRUE(Has("levelId_20170611")) << "a record time of 0 is a record time";
    EXPECT_TRUE(Has("levelId_20170612")) << "a day paid for is kept";
    EXPECT_TRUE(Has("levelId_1")) << "classic rows are left alone";
    // It matches the row deleted a moment ago in everything but date and board, so its survival
    // shows that the flag stopped the second call.
    Store("levelId_20170613", CampaignType::Daily, LevelProgressDao::NoRecordTime);
    LevelProgressDaoMigration::NukeDailiesThatWereNeverPlayed(database);
    EXPECT_TRUE(Has("levelId_20170613")) << "once only";

    // The generated dailies end in 2018: without the July 2020 package the repair waits.
    Run(FixCompletedJulyDailies::Run());
    EXPECT_FALSE(FixCompletedJulyDailies::FixtureDone());
}

TEST_F(DataFixesTest, BoughtDaysOfTheOldSaveAreReplayedOnTheDailyCampaign) {
    MigrationReport report;
    // One id is written without leading zeros and one with them; both must lead to ids of the form
    // levelId_20180105.
    for (const char* id : {"2018-1-5", "2018-01-07"}) {
        Persistence::DailyBoughtDao row;
        row.Id = id;
        database->InsertData(row);
    }
    // Without the daily campaign the days wait in their table.
    auto early = DailyBoughtMigration::Migrate(database, report);
    ASSERT_TRUE(Await(early));
    EXPECT_FALSE(early.IsCompletedSuccessfully());
    EXPECT_EQ(database->GetTable<Persistence::DailyBoughtDao>().size(), 2u);

    StartDailies();
    Run(DailyBoughtMigration::Migrate(database, report));
    for (const char* id : {"levelId_20180105", "levelId_20180107"}) {
        SCOPED_TRACE(id);
        const auto row = database->GetObjectOrDefault<LevelProgressDao>("Id", id);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->Bought);
    }
    // The waiting rows are used up by the replay, so a later run has nothing left to apply.
    EXPECT_TRUE(database->GetTable<Persistence::DailyBoughtDao>().empty());
    EXPECT_EQ(report.Lines().size(), 2u);
    // A paid day never played survives the deletion of never-played days.
    LevelProgressDaoMigration::NukeDailiesThatWereNeverPlayed(database);
    EXPECT_TRUE(Has("levelId_20180105"));
}

TEST_F(DataFixesTest, TheLifetimeOfferCreditIsCopiedOnce) {
    struct Case {
        std::string credits;  // empty: no credits document
        bool done;
        double value;
    };
    int run = 0;
    // A credit that is present, one that is absent, no document at all, and a value that is not a
    // number. The first three finish the repair; the last must leave it open.
    for (const Case& c : std::vector<Case>{{R"({"kCreditVIPLifetimeOffer":1})", true, 1},
                                           {R"({"kCreditSoftCurrency":5})", true, 0},
                                           {"", true, 0},
                                           {R"({"kCreditVIPLifetimeOffer":"yes"})", false, 0}}) {
        SCOPED_TRACE(c.credits);
        // The flag set by the case before is removed, so each case shows whether its own run sets
        // it.
        Persistence::KVPlayerPrefs::DeleteValue(VipLifetimeOfferMigrationFixture::FixtureDoneKey);
        // A folder per case, old1 to old4, so the credits document of one case cannot be read by
        // the next.
        const auto folder = dir.Path() / ("old" + std::to_string(++run));
        std::filesystem::remove_all(folder);
        Testing::LegacySaveBuilder save;
        // Gives the save a document even in the case that has no credits.
        save.Document("KVSettingsFile.json", "{}");
        if (!c.credits.empty()) save.Document("KVCreditsFile.json", c.credits);
        save.WriteTo(folder);
        Testing::MapCredits credits;
        if (c.done)
            VipLifetimeOfferMigrationFixture::Run(folder, &credits);
        else
            EXPECT_THROW(VipLifetimeOfferMigrationFixture::Run(folder, &credits), std::invalid_argument);
        EXPECT_EQ(VipLifetimeOfferMigrationFixture::FixtureDone(), c.done);
        // Asks for the entry before indexing, as indexing a missing name would add it. A credit
        // that was not copied counts as 0.
        EXPECT_EQ(credits.values.count("kCreditVIPLifetimeOffer") ? credits.values["kCreditVIPLifetimeOffer"] : 0,
                  c.value);
    }
}

}  // namespace
}  // namespace Quintara::Migration

/*
 * Runs the save migration end to end against a real database and checks what it leaves in the
 * rows, credits, consent, language and preference flags. Where a test needs an old save,
 * WriteOldSave puts one under the fixture's folder; the test then adds today's rows and drives a
 * coordinator through Start, or directly when it must step frames or run the later merge.
 * Coordinators are built afresh for each run, so one start passes its result to the next only
 * through the stores the fixture holds and the files in its folder. The optional answer decides
 * whether a conflict popup exists at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "campaigns/testsupport/CampaignTestSupport.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "migration/coordinator/MigrationCoordinator.h"
#include "migration/testsupport/LegacySaveBuilder.h"
#include "migration/testsupport/MapCredits.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"

namespace Quintara::Migration {
namespace {

using Persistence::CloudSaveConflictSolution;
using Persistence::KVPlayerPrefs;
using Persistence::LevelProgressDao;
using Testing::LegacySaveBuilder;

// The coordinator over a real game database in a data folder of its own, an old save written
// from text beside it, credits in memory and preferences in memory.
class MigrationCoordinatorTest : public Campaign::Testing::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        // Whether a migration has run is remembered in the preferences, so a fresh store for each
        // test keeps one test's flags from making the next one skip its work.
        KVPlayerPrefs::SetInstance(std::make_shared<Persistence::Testing::MemoryPlayerPrefs>());
        // The staged database is made in this folder; pointing it at the fixture's own folder lets
        // the tests look for that file, or block it, under dir.Path().
        Persistence::PersistentDataFolder::Set(dir.Path());
        // Both values differ from the old save's 2500 and 1, so a check can tell a copied credit
        // from one left alone.
        credits_->values = {{"kCreditSoftCurrency", 100}, {"kCreditNoAds", 0}};
    }
    // An old save with eight completed levels (one also in expert mode), two packages, credits,
    // the consent and the language; `extraLevels` more unfinished ones make the write yield.
    void WriteOldSave(int extraLevels = 0) {
        LegacySaveBuilder save;
        // The classic best time of levelId_1 comes from here: 42 seconds. Its saved state below
        // gives a time for expert mode only.
        save.Document("LevelsHighscores.json", R"({"kHighscoreCategory_1":{"highScores":[42]}})")
            .Document("KVSettingsFile.json", R"({"LastTimePlayed":1520000000,"firstPlay":false})")
            .Document("KVCreditsFile.json", R"({"kCreditSoftCurrency":2500,"kCreditNoAds":1})")
            .Document("savedState-levelId_1.json",
                      R"({"attemptCount":3,"classic":{"wasCompleted":true},"expert":{"wasCompleted":true,"time":80}})")
            .Document("PackFirst_StepsSavedState.json", R"({"finished":true,"isNew":false})")
            .Document("booster-ChooseLine.json", R"({"locked":false,"used":true})")
            .Document("savedState-.json", R"({"classic":{}})")  // a name too short for its pattern
            .Field("PrivacyPolicyConsent", "hasUserConsent", "true")
            .Field("Localization", "locale", "\"es\"");
        // Each level gets ten seconds per id, so levelId_7 ends with 70. Six rows from here and
        // two from levelId_1, classic and expert, make the eight the tests count.
        for (int i = 2; i <= 7; ++i)
            save.Document("savedState-levelId_" + std::to_string(i) + ".json",
                          R"({"classic":{"wasCompleted":true,"time":)" + std::to_string(10 * i) + "}}");
        // Numbering from 100 keeps these ids clear of 1 to 7 above and of levelId_50 and
        // levelId_90, which the tests add as today's play.
        for (int i = 0; i < extraLevels; ++i)
            save.Document("savedState-levelId_" + std::to_string(100 + i) + ".json",
                          R"({"classic":{"wasCompleted":false}})");
        save.WriteTo(dir.Path() / "old");
    }
    // The lambdas write into the fixture through this, so a coordinator holding them must not
    // outlive the test.
    MigrationCoordinator::Hooks Hooks() {
        MigrationCoordinator::Hooks hooks;
        hooks.legacyFolder = dir.Path() / "old";
        hooks.credits = [credits = credits_] { return credits; };
        hooks.setConsent = [this](bool value) { consents_.push_back(value); };
        hooks.setLanguage = [this](const std::string& language) { languages_.push_back(language); };
        // With no answer the hook stays empty, which stands for a start that has no way to ask the
        // player.
        if (answer_)
            hooks.openConflictPopup = [this](std::shared_ptr<Initialization::SolveSaveConflictSceneArguments> args) {
                // The answer is given inside the call, so no test has to wait for input; the
                // counter shows whether the player was asked and how often.
                ++popups_;
                args->SolveConflict(*answer_);
            };
        return hooks;
    }
    // One start-up's step 0.2; false when it failed.
    bool Start() {
        // A new coordinator for each call imitates a new process: a second Start knows of the
        // first only by what was stored.
        MigrationCoordinator coordinator(Hooks());
        auto run = coordinator.Run();
        EXPECT_TRUE(Await(run));
        // Copied out here because the coordinator is gone when the test looks at it.
        skipped_ = coordinator.SkippedMigration();
        return run.IsCompletedSuccessfully();
    }
    // Gives a copy keyed by id. Indexing it with a missing id adds a default row to the copy and
    // does not fail, so tests check the size or use count where absence matters.
    std::map<std::string, LevelProgressDao> Levels() {
        std::map<std::string, LevelProgressDao> rows;
        for (auto& row : database->GetTable<LevelProgressDao>()) rows[row.Id] = row;
        return rows;
    }
    // Reduces the table to sorted marks such as "levelId_1+" for a completed level and
    // "levelId_90-" for an open one. Two snapshots compare ids and completion, not times or
    // attempt counts.
    std::vector<std::string> Snapshot() {
        std::vector<std::string> ids;
        for (const auto& [id, row] : Levels()) ids.push_back(id + (row.Completed ? "+" : "-"));
        return ids;
    }

    Engine::Testing::LogCapture log_;
    std::shared_ptr<Testing::MapCredits> credits_ = std::make_shared<Testing::MapCredits>();
    std::vector<bool> consents_;
    std::vector<std::string> languages_;
    // Empty by default, so a test that does not set it runs without a popup.
    std::optional<CloudSaveConflictSolution> answer_;
    int popups_ = 0;
    bool skipped_ = false;
};

TEST_F(MigrationCoordinatorTest, TheFirstStartMigratesTheDeviceSaveAndTheNextChangesNothing) {
    WriteOldSave();
    ASSERT_TRUE(Start());
    auto levels = Levels();
    ASSERT_EQ(levels.size(), 8u);
    EXPECT_TRUE(levels["levelId_1"].Completed);
    EXPECT_EQ(levels["levelId_1"].FastestTimeInSeconds, 42);
    EXPECT_EQ(levels["levelId_1_Expert"].FastestTimeInSeconds, 80);
    EXPECT_EQ(levels["levelId_7"].FastestTimeInSeconds, 70);
    // Only the package document makes a row in this table; the booster document adds none.
    const auto packs = database->GetTable<Persistence::PackProgressDao>();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_TRUE(packs[0].Completed);
    EXPECT_EQ(credits_->values["kCreditSoftCurrency"], 2500);
    EXPECT_EQ(credits_->values["kCreditNoAds"], 1);
    EXPECT_EQ(consents_, std::vector<bool>{true});
    EXPECT_EQ(languages_, std::vector<std::string>{"es"});
    EXPECT_TRUE(MigrationCoordinator::LocalMigrationCompleted());
    // With this flag unset the next start is not skipped as a whole. That it still changes nothing
    // rests on the local flag alone.
    EXPECT_FALSE(MigrationCoordinator::CloudMigrationCompleted()) << "no cloud copy was found";
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / LegacySolveConflictFile::StagedDatabaseName));

    // Today's play, then the next start: nothing is migrated again and nothing changes.
    auto played = LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "levelId_50");
    played.Completed = true;
    database->InsertData(played);
    // Spending 100 of the migrated 2500 makes a repeated copy visible, as it would put the balance
    // back to 2500.
    credits_->values["kCreditSoftCurrency"] = 2400;
    const auto before = Snapshot();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(credits_->values["kCreditSoftCurrency"], 2400);
    // The list grows at each hook call, so one entry after two starts means the consent was not
    // applied again.
    EXPECT_EQ(consents_.size(), 1u);
}

TEST_F(MigrationCoordinatorTest, ProgressOfThisGenerationIsReplacedOnlyByThePlayersChoice) {
    WriteOldSave();
    struct Case {
        std::optional<CloudSaveConflictSolution> answer;  // none: no popup to ask with
        bool oldSaveApplied;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, false},
                                           {CloudSaveConflictSolution::Local, false},
                                           {CloudSaveConflictSolution::Cancel, false},
                                           {CloudSaveConflictSolution::Remote, true}}) {
        SCOPED_TRACE(c.answer ? static_cast<int>(*c.answer) : -1);
        // The rows and the preferences both go back to the start for each case; a completed flag
        // left from the case before would keep the old save from being looked at.
        database->ClearTable<LevelProgressDao>();
        KVPlayerPrefs::SetInstance(std::make_shared<Persistence::Testing::MemoryPlayerPrefs>());
        auto mine = LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "levelId_90");
        // The completed row is what makes this progress worth asking about. Compare the test that
        // steps frames, where an open row is replaced without a question.
        mine.Completed = true;
        database->InsertData(mine);
        answer_ = c.answer;
        popups_ = 0;
        ASSERT_TRUE(Start());
        // Exactly one question when there is a popup. Cancel is expected to end as Local does:
        // today's rows stay and the migration still counts as completed.
        EXPECT_EQ(popups_, c.answer ? 1 : 0);
        const auto levels = Levels();
        // Accepting the old save replaces the table and does not add to it, so levelId_90 must be
        // gone when levelId_1 appears.
        EXPECT_EQ(levels.count("levelId_90"), c.oldSaveApplied ? 0u : 1u);
        EXPECT_EQ(levels.count("levelId_1"), c.oldSaveApplied ? 1u : 0u);
        EXPECT_TRUE(MigrationCoordinator::LocalMigrationCompleted());
        EXPECT_EQ(MigrationCoordinator::MigrationAmalgamationVersion(), 0) << "the merge of step 0.6 still runs";
    }
}

TEST_F(MigrationCoordinatorTest, KeptProgressIsMergedWithTheOldSaveAfterTheStart) {
    WriteOldSave();
    auto mine = LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "levelId_1");
    mine.Completed = true;
    // Each side is better in one value: 9 attempts against the old save's 3, but 50 seconds
    // against its 42. The merged row must therefore take one value from each.
    mine.AttemptCount = 9;
    mine.FastestTimeInSeconds = 50;
    database->InsertData(mine);
    answer_ = CloudSaveConflictSolution::Local;
    ASSERT_TRUE(Start());
    // Choosing Local brings in nothing yet; the old save's other rows arrive only with the merge
    // below.
    EXPECT_EQ(Levels().size(), 1u);

    MigrationCoordinator coordinator(Hooks());
    auto post = coordinator.RunPostInitializationMigration();
    ASSERT_TRUE(Await(post));
    ASSERT_TRUE(post.IsCompletedSuccessfully());
    auto levels = Levels();
    // The old save's levelId_1 joins the existing row and its other seven rows are added, so one
    // row becomes eight and not nine.
    EXPECT_EQ(levels.size(), 8u);
    EXPECT_EQ(levels["levelId_1"].AttemptCount, 9) << "the larger attempt count";
    EXPECT_EQ(levels["levelId_1"].FastestTimeInSeconds, 42) << "the smaller best time";
    EXPECT_EQ(credits_->values["kCreditNoAds"], 1);
    EXPECT_EQ(credits_->values["kCreditSoftCurrency"], 100) << "the merge leaves the coins alone";
    EXPECT_EQ(MigrationCoordinator::MigrationAmalgamationVersion(), 1);
}

TEST_F(MigrationCoordinatorTest, AFailedConversionLeavesTodaysDataAndIsNotRetriedAtEveryStart) {
    WriteOldSave();
    auto mine = LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "levelId_90");
    database->InsertData(mine);
    // The staged database cannot be made: a folder of that name with a file in it stands there.
    const auto blocker = dir.Path() / LegacySolveConflictFile::StagedDatabaseName;
    // The file inside matters: a plain remove deletes an empty folder but fails on one with
    // content.
    std::filesystem::create_directories(blocker);
    std::ofstream(blocker / "keep") << "x";
    const auto before = Snapshot();
    EXPECT_FALSE(Start());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(credits_->values["kCreditSoftCurrency"], 100);
    EXPECT_TRUE(consents_.empty());
    // The default is false, so true here proves that the failed run stored the key.
    EXPECT_TRUE(KVPlayerPrefs::Get<bool>(MigrationCoordinator::LocalMigrationFailedKey, false));
    // The blocker is still in place, so this start can succeed only by not trying to build the
    // staged database.
    EXPECT_TRUE(Start()) << "the next start does not convert the old save again";
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MigrationCoordinatorTest, WhileTheRowsAreWrittenTodaysDatabaseHoldsTheOldStateThenTheNewOne) {
    WriteOldSave(120);
    // The row stays uncompleted and no popup is set, yet the old save is applied, as the last
    // check of this test shows.
    auto mine = LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "levelId_90");
    database->InsertData(mine);
    const auto before = Snapshot();
    MigrationCoordinator coordinator(Hooks());
    auto run = coordinator.Run();
    // What a crash at any frame of the run would leave on disk: the old state, never a mix.
    int frames = 0;
    // The state is read before each step while the task is unfinished, so the switch to the new
    // rows must fall in the very step that completes the task. The limit of 10000 turns a run that
    // hangs into a failed assertion below.
    while (!run.IsCompleted() && frames < 10000) {
        EXPECT_EQ(Snapshot(), before) << "at frame " << frames;
        Engine::Testing::StepFrames(runtime, 1);
        ++frames;
    }
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    // A run that finished in a step or two would leave the loop almost nothing to observe, so the
    // test insists on more.
    EXPECT_GT(frames, 2) << "the write yielded to the frame loop";
    const auto levels = Levels();
    // Eight rows of the basic save and 120 extra ones.
    EXPECT_EQ(levels.size(), 128u);
    EXPECT_FALSE(levels.count("levelId_90"));
}

TEST_F(MigrationCoordinatorTest, BothFlagsSetSkipTheRunAndNoSaveSkipsTheMerge) {
    // Both flags are needed for the skip: the first test has only the local one set after its
    // start.
    KVPlayerPrefs::Set<bool>(MigrationCoordinator::LocalMigrationCompletedKey, true);
    MigrationCoordinator::SetCloudMigrationCompleted(true);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(skipped_);

    // Step 0.6 without a daily campaign leaves the daily repairs waiting and merges; with no old
    // save on the device the merge only records that it is done.
    MigrationCoordinator coordinator(Hooks());
    auto post = coordinator.RunPostInitializationMigration();
    ASSERT_TRUE(Await(post));
    // The daily type repair cannot have run, as its flag checked below is unset, but that must not
    // make the whole step fail.
    EXPECT_TRUE(post.IsCompletedSuccessfully());
    EXPECT_TRUE(coordinator.SkippedMigration());
    EXPECT_EQ(MigrationCoordinator::MigrationAmalgamationVersion(), 1);
    EXPECT_FALSE(KVPlayerPrefs::Get<bool>(LevelProgressDaoMigration::DailyLevelTypeFixKey, false));
}

}  // namespace
}  // namespace Quintara::Migration

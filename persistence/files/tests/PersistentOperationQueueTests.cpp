/*
 * Checks the queue against a real SQLite-backed database in a temporary directory. Most steps
 * depend on the run executing synchronously up to its first pause, so row counts can be read
 * straight after RunAllOperations(). The tests then move time on by hand through Update(), or let
 * an engine runtime do it. The queue is static and outlives each fixture, so a test has to leave
 * it empty for the next one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Runtime.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/NewsEntryDao.h"
#include "persistence/dao/PowerupDao.h"
#include "persistence/files/PersistentOperationQueue.h"
#include "persistence/sql/SQLDatabase.h"

namespace Quintara::Persistence {
namespace {

class PersistentOperationQueueTest : public ::testing::Test {
protected:
    void EnqueueLevels(int count) {
        for (int i = 0; i < count; ++i)
            PersistentOperationQueue::Enqueue(
                db_, LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "lvl-" + std::to_string(i)));
    }
    size_t Rows() { return db_->GetTable<LevelProgressDao>().size(); }
    // One frame after the pause has had its millisecond.
    void NextFrame() {
        // Two milliseconds exceed DelayBetweenInserts, so the pending pause is due when Update()
        // looks at the clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        PersistentOperationQueue::Update();
    }

    // Declared before db_ because db_ builds its path from it; members are destroyed in reverse
    // order, so the fixture lets go of the database before the directory.
    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
    std::shared_ptr<SQLDatabase> db_ =
        std::make_shared<SQLDatabase>("GamePersistence", (dir_ / "GamePersistence.db").string(), GameTables::All());
};

TEST_F(PersistentOperationQueueTest, EmptyQueueCompletesAtOnce) {
    auto run = PersistentOperationQueue::RunAllOperations();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    // Starting a run resets both counters, so a value left by an earlier test does not show here.
    EXPECT_EQ(PersistentOperationQueue::Progress(), 0.0f);
}

TEST_F(PersistentOperationQueueTest, PausesWhenTheRemainderIsAMultipleOfFifty) {
    EnqueueLevels(120);
    auto run = PersistentOperationQueue::RunAllOperations();
    // 20 rows leave 100 queued: the first pause.
    EXPECT_EQ(Rows(), 20u);
    EXPECT_FALSE(run.IsCompleted());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    PersistentOperationQueue::Update();
    EXPECT_EQ(Rows(), 70u);
    EXPECT_FLOAT_EQ(PersistentOperationQueue::Progress(), 70.0f / 120.0f);
    NextFrame();
    // The last row leaves none queued, which pauses once more before the run ends.
    EXPECT_EQ(Rows(), 120u);
    EXPECT_FALSE(run.IsCompleted());
    NextFrame();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(PersistentOperationQueue::Progress(), 1.0f);
}

TEST_F(PersistentOperationQueueTest, ProgressIsHalfWayAfterHalfTheRows) {
    EnqueueLevels(100);
    auto run = PersistentOperationQueue::RunAllOperations();
    // The first pause comes when 50 of the 100 rows remain, which gives 50 / 100.
    EXPECT_FLOAT_EQ(PersistentOperationQueue::Progress(), 0.5f);
    NextFrame();
    NextFrame();
    EXPECT_TRUE(run.IsCompleted());
}

TEST_F(PersistentOperationQueueTest, TheFrameLoopEndsThePausesOnItsOwn) {
    // With a runtime present, Delay() registers Update() as a poll hook, so this test never calls
    // it.
    Engine::Runtime runtime;
    EnqueueLevels(60);
    auto run = PersistentOperationQueue::RunAllOperations();
    EXPECT_EQ(Rows(), 10u);
    EXPECT_TRUE(runtime.RunUntil([&] { return run.IsCompleted(); }, 100000));
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(Rows(), 60u);
}

TEST_F(PersistentOperationQueueTest, RowsOfOtherTypesAreDroppedAndRowsGoToTheirOwnTable) {
    NewsEntryDao news;
    news.Id = "n";
    PersistentOperationQueue::Enqueue(db_, news);
    PersistentOperationQueue::Enqueue(db_, 42);
    // The type is a known one here; the row is dropped for its null database alone.
    PersistentOperationQueue::Enqueue<PowerupDao>(nullptr, PowerupDao{});
    PowerupDao powerup;
    powerup.Id = Nonogram::PowerupType::ErrorScan;
    powerup.Used = true;
    PersistentOperationQueue::Enqueue(db_, powerup);
    auto run = PersistentOperationQueue::RunAllOperations();
    // Four entries leave 3, 2, 1 and then 0 queued, so the only pause is the final one and a
    // single frame ends the run.
    NextFrame();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(PersistentOperationQueue::Count(), 0u);
    EXPECT_TRUE(db_->GetTable<NewsEntryDao>().empty());
    auto powerups = db_->GetTable<PowerupDao>();
    ASSERT_EQ(powerups.size(), 1u);
    EXPECT_TRUE(powerups[0].Used);
}

TEST_F(PersistentOperationQueueTest, AnEscapingErrorFailsTheRunAndKeepsTheRest) {
    EnqueueLevels(3);
    db_->ReadQuery<LevelProgressDao>("BEGIN", "{0}", {});  // the next write cannot begin
    auto run = PersistentOperationQueue::RunAllOperations();
    EXPECT_TRUE(run.IsFaulted());
    // The failing row was already taken off the queue, so two of the three remain.
    EXPECT_EQ(PersistentOperationQueue::Count(), 2u);
    // Without this the two rows would be inserted by the next test's run.
    PersistentOperationQueue::Clear();
    EXPECT_EQ(PersistentOperationQueue::Count(), 0u);
}

}  // namespace
}  // namespace Quintara::Persistence

/*
 * Runs the logger against a real database file and checks both sides of its work: the events it
 * sends and the one row it keeps. The fixture puts the database, dispatcher, recorder and clock in
 * place before a test builds a logger, because building one already loads the row and may report a
 * day. Tests then move `now`, rewrite the row or raise the counter, and read the results back
 * through `Sent` and `Rows`.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/NonogramStatisticsDao.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/SQLDatabase.h"
#include "puzzle/analytics/NonogramStatisticsDaoChangedSignal.h"
#include "puzzle/analytics/NonogramStatisticsLogger.h"
#include "startup/services/GameServices.h"
#include "startup/signals/SignalDispatcher.h"

namespace {

using Quintara::Analytics::AnalyticsRecorder;
using Quintara::Analytics::NonogramStatisticsLogger;
using Quintara::Persistence::NonogramStatisticsDao;
using Names = std::vector<std::string>;

constexpr std::int64_t Hour = 60 * 60;
constexpr std::int64_t Day = 24 * Hour;
// The row keeps its times as `int`, so the sums built on this value have to stay below
// 2,147,483,647; the latest opening tested, Start + 130 hours, is 1,790,468,000.
constexpr std::int64_t Start = 1'790'000'000;  // late 2026, in Unix seconds

// The game database in a temporary folder, the signal dispatcher, the analytics recorder and the
// logger's clock at `now`.
class NonogramStatisticsLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = std::make_shared<Quintara::Persistence::SQLDatabase>(
            "GamePersistence", (dir.Path() / "GamePersistence.db").string(), Quintara::Persistence::GameTables::All());
        // The lambda holds its own reference to the database, so the locator has to be reset in
        // `TearDown` to let go of it.
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator([db = database] { return db; });
        Quintara::ServiceLocator::GameServices::RegisterService<Quintara::GameSignals::ISignalDispatcher>(dispatcher);
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder);
        // The lambda reads `now` on each call, so a test moves the clock by plain assignment.
        NonogramStatisticsLogger::SetUtcNowProvider([this] { return now; });
    }
    void TearDown() override {
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
        // The locator goes before the database is disposed, so that no lookup can return a
        // disposed database.
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator(nullptr);
        Quintara::ServiceLocator::GameServices::Clear();
        database->Dispose();
    }
    // Writes always use the same Id. The tests store several times and still expect one row, so
    // they rely on the insert replacing the earlier row. A failed ASSERT here leaves this helper
    // only, not the calling test.
    void Store(int counter, std::int64_t first, std::int64_t last) {
        NonogramStatisticsDao row;
        row.Id = NonogramStatisticsDao::UniqueId;
        row.CrossUsageCounter = counter;
        row.FirstGameDateTimespan = static_cast<int>(first);
        row.LastConsecutiveDayLogged = static_cast<int>(last);
        ASSERT_TRUE(database->InsertData(row));
    }
    std::vector<NonogramStatisticsDao> Rows() { return database->GetTable<NonogramStatisticsDao>(); }
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    // Names pile up in sending order until the recorder is cleared.
    Names Sent() const {
        Names names;
        for (const auto& record : recorder->OfKind(AnalyticsRecorder::Kind::Event)) {
            EXPECT_TRUE(record.parameters.empty()) << record.name;
            EXPECT_TRUE(record.platforms.empty()) << record.name << " goes to the default platforms";
            names.push_back(record.name);
        }
        return names;
    }

    Engine::Testing::TempDir dir;
    std::shared_ptr<Quintara::Persistence::SQLDatabase> database;
    std::shared_ptr<Quintara::GameSignals::SignalDispatcher> dispatcher =
        std::make_shared<Quintara::GameSignals::SignalDispatcher>();
    std::shared_ptr<AnalyticsRecorder> recorder = std::make_shared<AnalyticsRecorder>();
    std::int64_t now = Start;
};

TEST_F(NonogramStatisticsLoggerTest, EachMilestoneTheCounterPassesIsSentOnceSmallestFirstAndTheRowIsSaved) {
    struct Case {
        const char* name;
        int counter, amount;
        Names sent;
    };
    // A milestone counts when the old counter is below it and the new one is on or above it: 990 +
    // 20 = 1010 passes 1000, 3999 + 1 lands on 4000, and 900 + 2200 = 3100 passes three at once.
    // From 4000 to 9000 nothing is sent, so 4000 is the last.
    const Case cases[] = {
        {"990 raised by 20", 990, 20, {"reached_1000_cross_used"}},
        {"1010 raised to 1100", 1010, 90, {}},
        {"900 raised by 2200",
         900,
         2200,
         {"reached_1000_cross_used", "reached_2000_cross_used", "reached_3000_cross_used"}},
        {"exactly onto a milestone", 3999, 1, {"reached_4000_cross_used"}},
        {"past the last milestone", 4000, 5000, {}},
        {"nothing crossed", 999, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.counter, Start - 3 * Day, now);  // today's day is already reported
        NonogramStatisticsLogger logger;
        // Cleared after the logger is built, so that only events from the increase are compared.
        recorder->Clear();
        logger.IncreaseCrossUsageCounter(c.amount);
        EXPECT_EQ(Sent(), c.sent);
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].CrossUsageCounter, c.counter + c.amount);
        EXPECT_EQ(rows[0].FirstGameDateTimespan, Start - 3 * Day) << "the rest of the row is kept";
    }
}

// Each opening of a level, in order, on one install: the day reported when the opening follows
// the last reported one by one whole day, counted in whole days since the first game.
TEST_F(NonogramStatisticsLoggerTest, AConsecutiveDayIsReportedOncePerDayDuringTheFirstWeekUntilADayIsMissed) {
    struct Opening {
        const char* name;
        std::int64_t at;
        Names sent;
        std::int64_t lastLogged;
    };
    // The rows form one history, each starting from what the one before stored. At 30 hours one
    // whole day has passed, giving d1. At 56 hours it is two days since the first game and one (26
    // hours) since the report, giving d2. At 106 hours the gap is 50 hours, two whole days, so
    // nothing is sent and the last logged time stays. That is why 130 hours, now 74 after the
    // report, cannot resume the run.
    const Opening openings[] = {
        {"the first opening of a new install", Start, {"consecutive_activity_d0"}, Start},
        {"again the same day", Start + 5 * Hour, {}, Start},
        {"30 hours after the last report", Start + 30 * Hour, {"consecutive_activity_d1"}, Start + 30 * Hour},
        {"56 hours after the first game, 26 after the report",
         Start + 56 * Hour,
         {"consecutive_activity_d2"},
         Start + 56 * Hour},
        {"50 hours after the last report", Start + 106 * Hour, {}, Start + 56 * Hour},
        {"a day later: the gap stays", Start + 130 * Hour, {}, Start + 56 * Hour},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.name);
        // Here the clearing comes before the logger is built, since the report under test is sent
        // during construction.
        recorder->Clear();
        now = o.at;
        NonogramStatisticsLogger logger;
        EXPECT_EQ(Sent(), o.sent);
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 1u) << "the first opening stores the row";
        EXPECT_EQ(rows[0].FirstGameDateTimespan, Start);
        EXPECT_EQ(rows[0].LastConsecutiveDayLogged, o.lastLogged);
    }
}

TEST_F(NonogramStatisticsLoggerTest, NothingIsReportedAfterTheSeventhDayNorForAClockBeforeTheFirstGame) {
    struct Case {
        const char* name;
        std::int64_t first;
        Names sent;
    };
    // The last report is always 25 hours old, one whole day, so the gap never blocks a report and
    // only the first game's date decides. Seven days and an hour count as day 7, the last one
    // reported; eight days and an hour are past it; a first game 48 hours ahead gives a negative
    // day.
    const Case cases[] = {
        {"day 7", Start - 7 * Day - Hour, {"consecutive_activity_d7"}},
        {"day 8", Start - 8 * Day - Hour, {}},
        {"a first game two days ahead of the clock", Start + 2 * Day, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->Clear();
        Store(0, c.first, Start - Day - Hour);
        NonogramStatisticsLogger logger;
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(NonogramStatisticsLoggerTest, ARowRewrittenBehindTheLoggersBackIsReloadedWhenSignalledAndNotAfterTheDispose) {
    Store(10, Start, Start);
    NonogramStatisticsLogger logger;
    // The logger still holds 10 from its construction. Only a reload on the signal makes 995 + 5
    // reach 1000; without it the counter would be 15 and no event would follow.
    Store(995, Start, Start);
    dispatcher->Dispatch(Quintara::Analytics::NonogramStatisticsDaoChangedSignal());
    logger.IncreaseCrossUsageCounter(5);
    EXPECT_EQ(Sent(), (Names{"reached_1000_cross_used"}));
    EXPECT_EQ(Rows()[0].CrossUsageCounter, 1000);

    logger.Dispose();
    // The stored 1 differs from the logger's 1000, so a reload after the dispose would show.
    Store(1, Start, Start);
    dispatcher->Dispatch(Quintara::Analytics::NonogramStatisticsDaoChangedSignal());
    EXPECT_EQ(logger.StatisticsDao().CrossUsageCounter, 1000) << "a disposed logger listens no more";
}

// With no row to load, the logger begins like a new install: it reports day 0 and counts up from
// zero, and its row in memory still carries the fixed Id.
TEST_F(NonogramStatisticsLoggerTest, WithoutADatabaseTheLoggerCountsInMemory) {
    Quintara::Persistence::DatabaseUtils::SetDatabaseLocator(nullptr);
    NonogramStatisticsLogger logger;
    EXPECT_EQ(Sent(), (Names{"consecutive_activity_d0"}));
    logger.IncreaseCrossUsageCounter(1200);
    EXPECT_EQ(logger.StatisticsDao().CrossUsageCounter, 1200);
    EXPECT_EQ(logger.StatisticsDao().Id, NonogramStatisticsDao::UniqueId);
}

}  // namespace

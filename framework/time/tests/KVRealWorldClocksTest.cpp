/*
 * Checks the persistent clocks against a time source moved by hand and a store held in memory, so
 * results do not depend on the real date or a disk. The fixture keeps both objects while a test
 * launches several clock services over them, which is how a restart is played out. Save counts and
 * the last log record show what a call did besides its return value. The final test alone compares
 * with the real system clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/ArgumentOutOfRangeException.h"
#include "framework/testsupport/LogFixture.h"
#include "framework/time/KVRealWorldClocks.h"
#include "framework/time/NativeTimeService.h"

namespace KVKit {
namespace {

// The last argument is the part of a second in 100-nanosecond ticks, so 5'000'000 means half a
// second.
DateTime Utc(int y, int mo, int d, int h, int mi, int s, int ticks = 0) {
    DateTime t;
    t.Year = y, t.Month = mo, t.Day = d, t.Hour = h, t.Minute = mi, t.Second = s, t.Ticks = ticks;
    t.Kind = DateTimeKind::Utc;
    return t;
}

// A clock the test moves by hand.
class ManualTime : public ITimeService {
public:
    // Half an hour before the new year, so a clock of one hour set now ends on another day, in
    // another month and year.
    DateTime now = Utc(2026, 12, 31, 23, 30, 0);
    DateTime UtcNow() const override { return now; }
    void Advance(std::chrono::seconds by) {
        // Goes through the time since the epoch, so carrying into minutes, days and years is left
        // to the date conversion instead of being done field by field.
        const auto since = KVClockInfo::SinceEpoch(now) + by;
        now = DateTime::FromTimePoint(std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(since)));
    }
};

// The serialized-object table, in memory.
class MemoryStore : public IKVJsonStore {
public:
    std::map<std::string, std::string> rows;
    // Counts writes, which lets a test tell a call that persisted from one that only changed
    // memory.
    int saves = 0;
    void SaveJson(const std::string& key, const std::string& json) override {
        rows[key] = json;
        ++saves;
    }
    std::optional<std::string> LoadJson(const std::string& key) override {
        auto it = rows.find(key);
        if (it == rows.end()) return std::nullopt;
        return it->second;
    }
};

// Converts to floating-point seconds, which keeps fractions that a cast to whole seconds would cut
// off.
double Seconds(TimeSpan span) { return std::chrono::duration<double>(span).count(); }

class KVRealWorldClocksTest : public LogFixture {
protected:
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    // Each call builds a new service on the same store and time, so it knows only what earlier
    // ones saved.
    std::shared_ptr<KVRealWorldClocks> Launch() { return KVRealWorldClocks::Create(store, time); }
};

TEST_F(KVRealWorldClocksTest, OfferClockCountsDownAndSurvivesARestart) {
    auto clocks = Launch();
    clocks->SetClock("offer", 3600);
    EXPECT_EQ(store->saves, 1);

    time->Advance(std::chrono::seconds(60));  // crosses midnight and the year
    // The second service can learn of the offer only from the store. The clock runs from 23:30 to
    // 00:30 on 1 January 2027, and at 23:31 there are 3600 - 60 = 3540 s left.
    auto restarted = Launch();
    const std::optional<KVClockInfo> offer = restarted->GetClock("offer");
    ASSERT_TRUE(offer);
    EXPECT_DOUBLE_EQ(Seconds(offer->RemainingTime()), 3540);
    EXPECT_DOUBLE_EQ(Seconds(offer->ElapsedTime()), 60);
    EXPECT_DOUBLE_EQ(Seconds(offer->CycleTime()), 3600);
    EXPECT_NEAR(offer->Progress(), 60.0 / 3600, 1e-12);
}

TEST_F(KVRealWorldClocksTest, ClockRepeatsItsCycleAfterTheEnd) {
    auto clocks = Launch();
    clocks->SetClock("cooldown", 3600);
    struct Case {
        int minutesLater;
        double elapsedCycle, remainingCycle, progress;
    };
    // Progress counts whole cycles as well, while the cycle times wrap: after 90 minutes, 5400 s /
    // 3600 s gives 1.5, and 5400 - 3600 leaves 1800 s elapsed in the second cycle.
    const Case cases[] = {
        {30, 1800, 1800, 0.5},
        {60, 0, 3600, 1.0},  // exactly at the end a new cycle begins
        {90, 1800, 1800, 1.5},
        {150, 1800, 1800, 2.5},
    };
    const DateTime start = time->now;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesLater);
        // Back to the start for each case, since Advance adds to the current time and the minutes
        // would otherwise pile up.
        time->now = start;
        time->Advance(std::chrono::minutes(c.minutesLater));
        const KVClockInfo clock = *clocks->GetClock("cooldown");
        EXPECT_NEAR(clock.ElapsedCycleTimeInSeconds(), c.elapsedCycle, 1e-9);
        EXPECT_NEAR(clock.RemainingCycleTimeInSeconds(), c.remainingCycle, 1e-9);
        EXPECT_NEAR(clock.Progress(), c.progress, 1e-12);
    }
}

TEST_F(KVRealWorldClocksTest, EmptyCycleGivesNonFiniteProgress) {
    // Start and end coincide, so the cycle has no length to divide by. The test accepts infinity
    // as well as NaN, but no ordinary number.
    const KVClockInfo clock("empty", time->now, time->now, time);
    EXPECT_FALSE(std::isfinite(clock.Progress()));
}

TEST_F(KVRealWorldClocksTest, SettingAgainReplacesAndRemovingSaves) {
    auto clocks = Launch();
    clocks->SetClock("event", Utc(2026, 1, 1, 0, 0, 0), Utc(2026, 1, 2, 0, 0, 0));
    clocks->SetClock("event", Utc(2026, 3, 1, 0, 0, 0), Utc(2026, 3, 8, 0, 0, 0));
    // The first check reads the running service and the second a relaunched one, so the
    // replacement must have reached both memory and store.
    EXPECT_EQ(clocks->GetClock("event")->StartTime.Month, 3);
    EXPECT_EQ(Launch()->GetClock("event")->EndTime.Day, 8);

    clocks->RemoveClock("event");
    // Two calls of SetClock and one removal; the launch in between loads without saving.
    EXPECT_EQ(store->saves, 3);
    EXPECT_FALSE(Launch()->GetClock("event"));
}

TEST_F(KVRealWorldClocksTest, UnknownIdsAreLoggedAndChangeNothing) {
    auto clocks = Launch();
    clocks->RemoveClock("nothing");
    EXPECT_EQ(store->saves, 0);
    // The log is checked before GetClock runs, because that call leaves a newer last record.
    EXPECT_EQ(LastRecord().Message, "Cant remove unknown clock: nothing");
    EXPECT_EQ(LastRecord().Source, "KVRealWorldClocks");
    EXPECT_EQ(LastRecord().Level, LogLevel::Verbose);
    EXPECT_FALSE(clocks->GetClock("nothing"));
    EXPECT_EQ(LastRecord().Message, "Cant get unknown clock: nothing");
}

TEST_F(KVRealWorldClocksTest, StoredFormIsOneObjectKeyedByClockId) {
    auto clocks = Launch();
    clocks->SetClock("offer", Utc(2026, 1, 2, 3, 4, 5), Utc(2026, 1, 2, 4, 4, 5, 5'000'000));
    // The whole text is compared, so key order and date format are fixed too: the zero fraction is
    // left out and 5'000'000 ticks shrink to .5.
    EXPECT_EQ(store->rows.at(KVRealWorldClocks::PersistentKey),
              R"({"offer":{"Id":"offer","StartTime":"2026-01-02T03:04:05Z","EndTime":"2026-01-02T04:04:05.5Z"}})");
    clocks->ForcePersist();
    clocks->Shutdown();
    // One save each from SetClock, ForcePersist and Shutdown. The service still counts as
    // initialized afterwards.
    EXPECT_EQ(store->saves, 3);
    EXPECT_TRUE(clocks->Initialized());
}

TEST_F(KVRealWorldClocksTest, UnreadableStoredClocksAreDroppedNotFatal) {
    struct Case {
        const char* name;
        std::string stored;
        bool keepsGood;
    };
    const std::string good =
        R"("good":{"Id":"good","StartTime":"2026-01-02T03:04:05Z","EndTime":"2026-01-03T03:04:05Z"})";
    // Damage to the root loses everything, while damage inside one entry loses that entry alone.
    // The bad date is 30 February, which is well formed but not in the calendar.
    const Case cases[] = {
        {"not json", "{not json", false},
        {"not an object", "[1,2]", false},
        {"null", "null", false},
        {"bad date beside a good clock",
         "{" + good + R"(,"bad":{"Id":"bad","StartTime":"2026-02-30T00:00:00Z","EndTime":"x"}})", true},
        {"entry not an object", "{" + good + R"(,"bad":7})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the table before the launch, since the service reads its stored
        // clocks when created.
        store->rows[KVRealWorldClocks::PersistentKey] = c.stored;
        std::shared_ptr<KVRealWorldClocks> clocks;
        ASSERT_NO_THROW(clocks = Launch());
        EXPECT_FALSE(clocks->GetClock("bad"));
        EXPECT_EQ(clocks->GetClock("good").has_value(), c.keepsGood);
    }
}

TEST_F(KVRealWorldClocksTest, LocalDatesRoundTripWithTheirOffset) {
    DateTime local = Utc(2026, 6, 1, 14, 0, 0);
    local.Kind = DateTimeKind::Local;
    local.OffsetMinutes = 120;  // the same instant as 12:00 UTC
    auto clocks = Launch();
    clocks->SetClock("local", local, Utc(2026, 6, 1, 13, 0, 0));
    const KVClockInfo restored = *Launch()->GetClock("local");
    EXPECT_EQ(restored.StartTime.Kind, DateTimeKind::Local);
    EXPECT_EQ(restored.StartTime.OffsetMinutes, 120);
    // The offset must be taken off before subtracting: 14:00 at +120 minutes is 12:00 UTC, one
    // hour before the end. Subtracting the bare clock readings would give -3600.
    EXPECT_DOUBLE_EQ(Seconds(restored.CycleTime()), 3600);
}

TEST_F(KVRealWorldClocksTest, OffsetThatFormsNoDateIsRefused) {
    auto clocks = Launch();
    for (double offset : {std::nan(""), static_cast<double>(INFINITY), -1e300}) {
        EXPECT_THROW(clocks->SetClock("bad", offset), ArgumentOutOfRangeException);
    }
    // A refused offset must throw before anything is written.
    EXPECT_EQ(store->saves, 0);
    // A negative offset that still forms a date is accepted, and the remaining time goes below
    // zero instead of stopping at it.
    EXPECT_DOUBLE_EQ(Seconds(clocks->SetClock("past", -86400).RemainingTime()), -86400);
}

TEST(KVRealWorldClocksCreateTest, StoreIsRequired) {
    EXPECT_THROW(KVRealWorldClocks::Create(nullptr), ArgumentNullException);
}

TEST(NativeTimeServiceTest, AnswersTheSystemUtcTime) {
    const auto before = std::chrono::system_clock::now();
    const DateTime now = NativeTimeService::Instance()->UtcNow();
    const auto after = std::chrono::system_clock::now();
    EXPECT_EQ(now.Kind, DateTimeKind::Utc);
    const auto since = KVClockInfo::SinceEpoch(now);
    // The bounds are rounded outwards to TimeSpan units, because the system clock may be finer and
    // a reading cut to ticks could otherwise fall just before the lower bound.
    EXPECT_GE(since, std::chrono::floor<TimeSpan>(before.time_since_epoch()));
    EXPECT_LE(since, std::chrono::ceil<TimeSpan>(after.time_since_epoch()));
    EXPECT_EQ(NativeTimeService::Instance(), NativeTimeService::Instance());
}

}  // namespace
}  // namespace KVKit

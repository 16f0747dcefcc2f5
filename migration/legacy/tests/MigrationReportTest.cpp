/*
 * Drives the migration log with a hand-moved clock, so that line stamps and durations can be
 * compared exactly. The fixture points the persistent data folder at a temporary directory, where
 * Finish writes the log file. The tests cover lines outside a run, the choice of duration unit,
 * pauses, the reset between runs and a failing write. Expected stamps come from LocalStamp, which
 * does not use the formatter under test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/testsupport/TempDir.h"
#include "migration/legacy/MigrationReport.h"
#include "persistence/files/PersistentDataFolder.h"

namespace Quintara::Migration {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;

// A clock the test moves by hand.
struct ManualClock {
    // The odd fraction shows truncation: .123456789 must appear as .1234 in a stamp.
    TimePoint now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 7} + 9h + 5min + 7s + 123456789ns;
    MigrationReport::Clock Get() {
        // Captures this, so the report sees later changes of now, and the ManualClock has to
        // outlive the report.
        return [this] { return now; };
    }
};

// "[HH:mm:ss.ffff]" of a time point in the local zone, written independently of the formatter.
std::string LocalStamp(TimePoint time) {
    // Floored to whole seconds first, so that the remainder is never negative and to_time_t has no
    // fraction to round.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    // 123456 microseconds divided by 100 gives 1234, the four digits of the stamp.
    const auto tenthsOfMillis = std::chrono::duration_cast<std::chrono::microseconds>(time - seconds).count() / 100;
    const std::time_t raw = std::chrono::system_clock::to_time_t(seconds);
    std::tm parts{};
    localtime_r(&raw, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "[%02d:%02d:%02d.%04lld]", parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<long long>(tenthsOfMillis));
    return text;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MigrationReportTest : public ::testing::Test {
protected:
    void SetUp() override { Persistence::PersistentDataFolder::Set(dir.Path()); }
    // The folder is shared state outside the fixture, so it is reset before the temporary
    // directory goes away.
    void TearDown() override { Persistence::PersistentDataFolder::Set({}); }

    Engine::Testing::TempDir dir;
    ManualClock clock;
};

TEST_F(MigrationReportTest, LinesCarryTheLocalTimeAndLevelWhetherOrNotARunIsActive) {
    MigrationReport report(clock.Get());
    report.Log("[Toggles][Toggles] = [1,0]");
    clock.now += 61s;
    report.LogError("no tables file");
    ASSERT_EQ(report.Lines().size(), 2u);
    EXPECT_EQ(report.Lines()[0], LocalStamp(clock.now - 61s) + "[LOG] [Toggles][Toggles] = [1,0]");
    EXPECT_EQ(report.Lines()[1], LocalStamp(clock.now) + "[ERROR] no tables file");
    EXPECT_EQ(report.Text(), report.Lines()[0] + "\n" + report.Lines()[1] + "\n");
    EXPECT_FALSE(report.IsActive());

    // An inactive report neither times nor writes anything.
    report.PauseStopwatch();
    EXPECT_FALSE(report.IsPaused());
    // Finish returns at once without an active run, so neither a line nor a file is added.
    report.Finish("done");
    EXPECT_EQ(report.Lines().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / MigrationReport::MigrationLogFileName));
}

TEST_F(MigrationReportTest, BeautifyPicksTheLargestUnitHeldMoreThanOnce) {
    struct Case {
        MigrationReport::Span span;
        std::string expected;
    };
    // Exact boundaries stay in the smaller unit: 24h, 60min and 60s are each one of the next unit,
    // not more than one.
    for (const Case& c : std::vector<Case>{{36h, "1.5 days"},
                                           {24h, "24 hours"},
                                           {-48h, "-2 days"},
                                           {90min, "1.5 hours"},
                                           {60min, "60 mins"},
                                           {150s, "2.5 mins"},
                                           {60s, "60 sec"},
                                           {1500ms, "1.5 sec"},
                                           {0s, "0 sec"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(MigrationReport::Beautify(c.span, "{0} days", "{0} hours", "{0} mins", "{0} sec"), c.expected);
    }
}

TEST_F(MigrationReportTest, AFinishedRunWritesItsLinesAndTheTimeItRanNotCountingPauses) {
    // The old content is longer than the new log, so a write without truncation would leave a tail
    // and fail the comparison below.
    std::ofstream(dir / MigrationReport::MigrationLogFileName) << "an earlier run's log that is longer than this one\n";
    MigrationReport report(clock.Get());
    report.Log("before the run");
    report.Start("Migration started");
    report.Start("ignored while active");
    EXPECT_TRUE(report.IsActive());
    ASSERT_EQ(report.Lines().size(), 1u) << "starting empties the earlier lines";

    clock.now += 30s;
    report.PauseStopwatch();
    clock.now += 5h;  // waiting on the player: not counted
    // started_ still holds the start of the run here, so an unguarded second pause would add the
    // whole 5 hours and 30 seconds.
    report.PauseStopwatch();
    report.ResumeStopwatch();
    clock.now += 60s;
    report.Log("Applying save");
    clock.now += 60s;
    // 30 seconds before the pause plus two times 60 after it make 150 seconds, hence 2.5 mins.
    report.Finish("Migration finished");

    EXPECT_FALSE(report.IsActive());
    ASSERT_EQ(report.Lines().size(), 4u);
    // The start lies 150 counted seconds and the 5 hour pause back, because line stamps follow the
    // clock even while the stopwatch rests.
    EXPECT_EQ(report.Lines()[0], LocalStamp(clock.now - 5h - 150s) + "[LOG] Migration started");
    EXPECT_EQ(report.Lines()[2], LocalStamp(clock.now) + "[LOG] Migration finished");
    EXPECT_EQ(report.Lines()[3], LocalStamp(clock.now) + "[LOG] Migration total duration: 2.5 mins");
    EXPECT_EQ(Read(dir / MigrationReport::MigrationLogFileName), report.Text()) << "the file is replaced";

    // Finished while paused: only the counted segments; a new run starts unpaused from zero.
    report.Start("second run");
    clock.now += 90min;
    report.PauseStopwatch();
    clock.now += 24h;
    // Only the 90 minutes before the pause count, not the 24 hours after it.
    report.Finish("second done");
    EXPECT_EQ(report.Lines().back(), LocalStamp(clock.now) + "[LOG] Migration total duration: 1.5 hours");
    // The second run ended paused; if that flag survived, the 2 seconds below would be missing
    // from the total.
    report.Start("third run");
    EXPECT_FALSE(report.IsPaused());
    clock.now += 2s;
    report.Finish("third done");
    EXPECT_EQ(report.Lines().back(), LocalStamp(clock.now) + "[LOG] Migration total duration: 2 sec");
}

TEST_F(MigrationReportTest, AnUnwritableLogFailsAndKeepsTheRunActive) {
    // Names a folder whose parent was not created, so that opening the log file fails.
    Persistence::PersistentDataFolder::Set(dir / "missing" / "folder");
    MigrationReport report(clock.Get());
    report.Start("run");
    EXPECT_THROW(report.Finish("done"), std::runtime_error);
    // The write throws before the active flag is cleared, which leaves Finish open to another try.
    EXPECT_TRUE(report.IsActive());
}

}  // namespace
}  // namespace Quintara::Migration

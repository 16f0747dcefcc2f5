/*
 * Drives the logger and reads back what the crash reporter stored, then checks the reporter's size
 * limit. The reporter's lists are static, so the exact comparisons count on no earlier entries.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "analytics/crash/CrashlyticsLogger.h"
#include "platform/crash/CrashReporter.h"

using Platform::CrashReporter;
using Quintara::Analytics::CrashlyticsLogger;

TEST(CrashlyticsLogger, BreadcrumbsAndReportsReachTheReporterInTheirShape) {
    CrashlyticsLogger::Log("Foo", "Bar", "baz");
    CrashlyticsLogger::Exception(std::runtime_error("disk full"));
    CrashlyticsLogger::ForceNonFatalCrash();
    // Must leave no trace: the exact lists below contain neither its message nor a second
    // breadcrumb.
    CrashlyticsLogger::LogAndException("Foo", "Bar", std::runtime_error("ignored"));

    EXPECT_EQ(CrashReporter::Breadcrumbs(), std::vector<std::string>{"[Foo:Bar()] -> baz"});
    EXPECT_EQ(CrashReporter::NonFatalReports(),
              (std::vector<std::string>{"disk full", CrashlyticsLogger::NonFatalMsg}));
}

TEST(CrashlyticsLogger, LogTryHandsBackTheResultAndLetsAnErrorThroughUnreported) {
    EXPECT_EQ(CrashlyticsLogger::LogTry([] { return 7; }), 7);
    EXPECT_THROW(CrashlyticsLogger::LogTry([]() -> int { throw std::logic_error("no providers"); }), std::logic_error);
    EXPECT_TRUE(CrashReporter::NonFatalReports().empty());
}

TEST(CrashReporter, KeepsOnlyTheLatestEntries) {
    // Five entries too many push out "0" to "4", so the oldest one left is "5", whatever was
    // stored before.
    for (std::size_t i = 0; i < CrashReporter::MaxEntries + 5; ++i) CrashReporter::Log(std::to_string(i));
    const auto lines = CrashReporter::Breadcrumbs();
    ASSERT_EQ(lines.size(), CrashReporter::MaxEntries);
    EXPECT_EQ(lines.front(), "5");
}

/*
 * Checks date labels built from language templates and the text forms of durations. The label
 * tests merge a small English table into the localization fixture and compare finished labels,
 * including what is returned and logged when a template or a name is absent. The duration tests
 * need no texts and run without the fixture: one formats by an explicit clock pattern, the other
 * picks the two largest units itself.
 */
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testsupport/LogCapture.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "presentation/tests/LocalizationTestSupport.h"

using OstrelLocalization::UI::Localization;
using Quintara::DailyLevel::DateTimeLocalization;
using namespace std::chrono_literals;

namespace {

// Hour and minute default to midnight, which is enough for the labels that show only a date.
KVKit::DateTime Date(int year, int month, int day, int hour = 0, int minute = 0) {
    KVKit::DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    date.Hour = hour;
    date.Minute = minute;
    return date;
}

// The cases are written in milliseconds so that seconds, hours and fractions fit one table; the
// cast converts them whatever the tick of Duration is.
DateTimeLocalization::Duration Span(std::chrono::milliseconds ms) {
    return std::chrono::duration_cast<DateTimeLocalization::Duration>(ms);
}

// Month and weekday names that tell the short and long tables apart, and one template per key.
constexpr const char* kTexts = R"json({"en": {
    "MarchShortLocaleKey": "Mar", "Month03LocaleKey": "March",
    "FebruaryShortLocaleKey": "Feb", "Month02LocaleKey": "February",
    "Month12LocaleKey": "December", "DecemberShortLocaleKey": "Dec",
    "SundayLocaleKey": "Sunday", "MondayLocaleKey": "Monday", "TuesdayLocaleKey": "Tuesday",
    "ThursdayLocaleKey": "Thursday", "FridayLocaleKey": "Friday",
    "SaturdayLocaleKey": "Saturday", "TuesdayShortLocaleKey": "Tue",
    "YearFullMonthDayDateLocaleKey": "%{weekday}, %{month} %{day}, %{year}",
    "YearFullMonthDateLocaleKey": "%{month} %{year} (%{weekday})",
    "DayAbreviatedMonthDateLocaleKey": "%{day} %{month}",
    "WeekdayFullMonthDayDateLocaleKey": "%{weekday} %{day} %{month} %{day}",
    "DataSyncAbsoluteDateLocaleKey": "%{month} %{day} %{hour}:%{min}"
}})json";

}  // namespace

class DateTimeLocalizationTest : public PresentationTest::LocalizationFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up before texts can be merged into it.
        LocalizationFixture::SetUp();
        Merge(kTexts);
    }
};

TEST_F(DateTimeLocalizationTest, DateLabelsFillTheLanguagesTemplates) {
    struct Case {
        const char* name;
        // Optional because a label may be absent; an empty one never equals the expected string,
        // so it fails the comparison instead of being dereferenced.
        std::optional<std::string> label;
        std::string expected;
    };
    // Days are padded to two digits while hours and minutes are not, so 14:05 on 5 March reads
    // "Mar 05 14:5". The month and year label takes its weekday from day 1: 1 February 2024 was a
    // Thursday. The weekday template names the day twice, and both places are filled.
    const std::vector<Case> cases = {
        {"short date", DateTimeLocalization::GetShortDateLabel(Date(2024, 3, 5)), "05 Mar"},
        {"month and day", DateTimeLocalization::GetMonthAndDayLabel(Date(2024, 3, 5)), "05 March"},
        {"full date", DateTimeLocalization::GetFullDateLabel(2024, 3, 5), "Tuesday, March 05, 2024"},
        {"month and year on day 1", DateTimeLocalization::GetMonthAndYearLabel(2, 2024), "February 2024 (Thursday)"},
        {"every occurrence", DateTimeLocalization::GetWeekdayFullDateLabel(Date(2023, 12, 31)),
         "Sunday 31 December 31"},
        {"hour and minute without zeros", DateTimeLocalization::GetTimestampLabel(Date(2024, 3, 5, 14, 5)),
         "Mar 05 14:5"},
        {"midnight", DateTimeLocalization::GetTimestampLabel(Date(2024, 3, 5, 0, 0)), "Mar 05 0:0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.label, c.expected) << c.name;
}

TEST_F(DateTimeLocalizationTest, MissingTemplateOrNameInAReleaseBuild) {
    Engine::Testing::LogCapture logs;
    // A missing template gives no label; a missing month name removes its placeholder.
    EXPECT_EQ(DateTimeLocalization::FormatAndLocalizeDate("NoSuchTemplate", Date(2024, 3, 5), false, false),
              std::nullopt);
    // The table has no January, so "%{day} %{month}" keeps the day and the blank after it.
    EXPECT_EQ(DateTimeLocalization::GetShortDateLabel(Date(2024, 1, 9)), "09 ");
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "Key JanuaryShortLocaleKey was not found"));
    // Names are looked up even when the template does not use them: this one has no weekday.
    logs.Clear();
    // 7 March 2024 was a Thursday, whose long name is in the table, so the lookup logs nothing.
    EXPECT_EQ(DateTimeLocalization::GetShortDateLabel(Date(2024, 3, 7)), "07 Mar");
    EXPECT_TRUE(logs.Empty());
    // 6 March 2024 was a Wednesday, which the table lacks: the label is right, yet an error is
    // logged.
    EXPECT_EQ(DateTimeLocalization::GetShortDateLabel(Date(2024, 3, 6)), "06 Mar");
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "Key WednesdayLocaleKey was not found"));
}

TEST_F(DateTimeLocalizationTest, MissingTemplateInADebugBuildShowsTheRedKey) {
    // With debug texts on, the same call that gave no label above returns the key itself in red.
    Localization::SetDebugTextsOverride(true);
    EXPECT_EQ(DateTimeLocalization::FormatAndLocalizeDate("NoSuchTemplate", Date(2024, 3, 5), false, false),
              "<color=#FF0000FF>NoSuchTemplate</color>");
}

TEST(DateTimeBeautify, ClockPatternOfTheDurationsLength) {
    struct Case {
        std::chrono::milliseconds duration;
        const char* pattern;
        std::string expected;
    };
    // Hours wrap at a day, so 26 h shows as 02:00:00. A negative duration is formatted by its size
    // behind "- ". A single H is not padded: 3723456 ms is 1 h, 2 min, 3 s and 456 ms, hence
    // 1:02:03.456.
    const std::vector<Case> cases = {
        {90s, "HH:mm:ss", "00:01:30"}, {-90s, "HH:mm:ss", "- 00:01:30"},          {26h, "HH:mm:ss", "02:00:00"},
        {0s, "HH:mm:ss", "00:00:00"},  {3723456ms, "H:mm:ss.fff", "1:02:03.456"}, {59min + 59s, "mm:ss", "59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeLocalization::Beautify(Span(c.duration), c.pattern), c.expected) << c.duration.count();
}

TEST(DateTimeBeautify, TwoUnitCountdownIncludingWholeUnitBoundaries) {
    struct Case {
        std::chrono::milliseconds duration;
        std::string expected;
    };
    // Smaller units are cut off, not rounded: 59999 ms is 59s, and 3 days 7 h 59 min is 03d07h. An
    // exact boundary already moves to the larger unit, so 60 s is 01m00s and not 60s; under a
    // minute only seconds remain. Each nonzero unit of a negative duration carries its own sign,
    // as in -01h-30m, while a zero unit has none, as in -01m00s.
    const std::vector<Case> cases = {
        {48h + 5h, "02d05h"}, {24h * 3 + 7h + 59min, "03d07h"},
        {90min, "01h30m"},    {59s, "59s"},
        {0s, "00s"},          {59999ms, "59s"},
        {60s, "01m00s"},      {61s, "01m01s"},
        {3599s, "59m59s"},    {3600s, "01h00m"},
        {86399s, "23h59m"},   {86400s, "01d00h"},
        {-90min, "-01h-30m"}, {-60s, "-01m00s"},
        {-5s, "-05s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeLocalization::DoubleUnitTimeSpanBeautify(Span(c.duration)), c.expected)
            << c.duration.count() << " ms";
}

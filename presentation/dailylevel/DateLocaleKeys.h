/*
 * Holds the lookup strings that DateTimeLocalization passes to Localization::Get when it builds
 * date texts. Months and weekdays come in a short and a full set, and the last group names whole
 * templates. DateTimeLocalization's arrays, not the order here, tie each name to its month or
 * weekday number. A string must match its key in the localization texts letter for letter, so
 * changing one here alone makes that lookup miss, while renaming a constant only touches the code
 * that uses it.
 */
#pragma once

namespace Quintara::DailyLevel {

// Text keys of month and weekday names and of the date templates.
struct DateLocaleKeys {
    // Gathered in MonthLocaleKeysShort and picked when shortName is true, as the short date and
    // timestamp labels ask.
    static constexpr const char* JanShortLocaleKey = "JanuaryShortLocaleKey";
    static constexpr const char* FebShortLocaleKey = "FebruaryShortLocaleKey";
    static constexpr const char* MarShortLocaleKey = "MarchShortLocaleKey";
    static constexpr const char* AprShortLocaleKey = "AprilShortLocaleKey";
    static constexpr const char* MayShortLocaleKey = "MayShortLocaleKey";
    static constexpr const char* JunShortLocaleKey = "JuneShortLocaleKey";
    static constexpr const char* JulShortLocaleKey = "JulyShortLocaleKey";
    static constexpr const char* AugShortLocaleKey = "AugustShortLocaleKey";
    static constexpr const char* SepShortLocaleKey = "SeptemberShortLocaleKey";
    static constexpr const char* OctShortLocaleKey = "OctoberShortLocaleKey";
    static constexpr const char* NovShortLocaleKey = "NovemberShortLocaleKey";
    static constexpr const char* DecShortLocaleKey = "DecemberShortLocaleKey";

    // Gathered in MonthLocaleKeysLong. The two digits in each string are the month's own number,
    // so March is Month03LocaleKey.
    static constexpr const char* JanFullLocaleKey = "Month01LocaleKey";
    static constexpr const char* FebFullLocaleKey = "Month02LocaleKey";
    static constexpr const char* MarFullLocaleKey = "Month03LocaleKey";
    static constexpr const char* AprFullLocaleKey = "Month04LocaleKey";
    static constexpr const char* MayFullLocaleKey = "Month05LocaleKey";
    static constexpr const char* JunFullLocaleKey = "Month06LocaleKey";
    static constexpr const char* JulFullLocaleKey = "Month07LocaleKey";
    static constexpr const char* AugFullLocaleKey = "Month08LocaleKey";
    static constexpr const char* SepFullLocaleKey = "Month09LocaleKey";
    static constexpr const char* OctFullLocaleKey = "Month10LocaleKey";
    static constexpr const char* NovFullLocaleKey = "Month11LocaleKey";
    static constexpr const char* DecFullLocaleKey = "Month12LocaleKey";

    static constexpr const char* SundayLocaleKey = "SundayLocaleKey";
    static constexpr const char* MondayLocaleKey = "MondayLocaleKey";
    static constexpr const char* TuesdayLocaleKey = "TuesdayLocaleKey";
    static constexpr const char* WednesdayLocaleKey = "WednesdayLocaleKey";
    static constexpr const char* ThursdayLocaleKey = "ThursdayLocaleKey";
    static constexpr const char* FridayLocaleKey = "FridayLocaleKey";
    static constexpr const char* SaturdayLocaleKey = "SaturdayLocaleKey";

    // Picked by LocalizeDayOfWeek when its shortName is true; the date labels of
    // DateTimeLocalization pass false and take the full set above.
    static constexpr const char* SundayShortLocaleKey = "SundayShortLocaleKey";
    static constexpr const char* MondayShortLocaleKey = "MondayShortLocaleKey";
    static constexpr const char* TuesdayShortLocaleKey = "TuesdayShortLocaleKey";
    static constexpr const char* WednesdayShortLocaleKey = "WednesdayShortLocaleKey";
    static constexpr const char* ThursdayShortLocaleKey = "ThursdayShortLocaleKey";
    static constexpr const char* FridayShortLocaleKey = "FridayShortLocaleKey";
    static constexpr const char* SaturdayShortLocaleKey = "SaturdayShortLocaleKey";

    // From here on the keys name templates: the text found holds placeholders such as %{day},
    // which FormatAndLocalizeDate fills in.
    static constexpr const char* FullDateLocaleKey = "YearFullMonthDayDateLocaleKey";
    static constexpr const char* MonthYearDateLocaleKey = "YearFullMonthDateLocaleKey";
    // Shared by two labels: GetMonthAndDayLabel fills it with the full month name,
    // GetShortDateLabel with the short one.
    static constexpr const char* MonthDayDateLocaleKey = "DayAbreviatedMonthDateLocaleKey";
    static constexpr const char* WeekdayMonthDateLocaleKey = "WeekdayFullMonthDayDateLocaleKey";
    static constexpr const char* TimestampDateLocaleKey = "DataSyncAbsoluteDateLocaleKey";
};

}  // namespace Quintara::DailyLevel

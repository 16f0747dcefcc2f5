#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/time/DateTime.h"

namespace Quintara::DailyLevel {

// Dates and durations as display texts. Dates are built from templates among the localization
// texts ("%{day} %{month}"), so each language orders the parts its own way; durations use two
// fixed shapes: a clock pattern and a two-unit countdown.
class DateTimeLocalization {
public:
    // A signed duration in 100-nanosecond ticks.
    using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr const char* yearReplaceString = "%{year}";
    static constexpr const char* monthReplaceString = "%{month}";
    static constexpr const char* dayReplaceString = "%{day}";
    static constexpr const char* weekdayReplaceString = "%{weekday}";
    static constexpr const char* hourReplaceString = "%{hour}";
    static constexpr const char* minuteReplaceString = "%{min}";

    // Month 1..12 and weekday 0 (Sunday)..6 to their name keys; index 0 of the month tables is unused.
    static const std::array<const char*, 13> MonthLocaleKeysLong;
    static const std::array<const char*, 13> MonthLocaleKeysShort;
    static const std::array<const char*, 7> DayOfWeekLong;
    static const std::array<const char*, 7> DayOfWeekShort;

    // Each gives nothing when its template text is absent (a release build's missing key).
    static std::optional<std::string> GetFullDateLabel(int year, int month, int day);
    static std::optional<std::string> GetFullDateLabel(const KVKit::DateTime& date);
    static std::optional<std::string> GetMonthAndYearLabel(int month, int year);
    static std::optional<std::string> GetMonthAndDayLabel(const KVKit::DateTime& date);
    static std::optional<std::string> GetShortDateLabel(const KVKit::DateTime& date);
    static std::optional<std::string> GetWeekdayFullDateLabel(const KVKit::DateTime& date);
    static std::optional<std::string> GetTimestampLabel(const KVKit::DateTime& date);

    // Fills the template text of the key `format` with the date's parts.
    static std::optional<std::string> FormatAndLocalizeDate(const std::string& format, const KVKit::DateTime& date,
                                                            bool shortMonthName, bool shortWeekName);
    static std::optional<std::string> LocalizeMonth(int month, bool shortName);
    static std::optional<std::string> LocalizeDayOfWeek(int dayOfWeek, bool shortName);

    // The duration's length as a time of day printed with a date-time pattern ("HH:mm:ss");
    // "- " before it when negative. Whole days are not shown by an hour pattern.
    static std::string Beautify(Duration duration, const std::string& dateFormat);
    // The two largest units of the duration: 03d07h, 01h30m, 02m05s or 59s.
    static std::string DoubleUnitTimeSpanBeautify(Duration duration);
};

}  // namespace Quintara::DailyLevel

/*
 * Turns dates and durations into display text. The date label methods only choose a template key
 * and a month name length; FormatAndLocalizeDate then fetches the template and replaces its
 * placeholders, taking month and weekday names through the key tables. Durations take a separate
 * path that uses no localization texts: they are split or rounded with tick arithmetic and printed
 * with fixed formats. The class keeps no changing state, so its methods can be called in any
 * order, but the date labels depend on the texts Localization holds at that moment.
 */
#include "presentation/dailylevel/DateTimeLocalization.h"

#include <cstdlib>

#include "framework/time/DateTimeTicks.h"
#include "framework/util/TextFormat.h"
#include "presentation/dailylevel/DateLocaleKeys.h"
#include "presentation/ostrellocalization/Localization.h"

namespace Quintara::DailyLevel {

using KVKit::DateTimeTicks;
using OstrelLocalization::UI::Localization;
using K = DateLocaleKeys;

// LocalizeMonth indexes this table with the month number itself, so the empty first entry keeps
// January at 1 and December at 12. Removing it would shift every name by one month.
const std::array<const char*, 13> DateTimeLocalization::MonthLocaleKeysLong = {"",
                                                                               K::JanFullLocaleKey,
                                                                               K::FebFullLocaleKey,
                                                                               K::MarFullLocaleKey,
                                                                               K::AprFullLocaleKey,
                                                                               K::MayFullLocaleKey,
                                                                               K::JunFullLocaleKey,
                                                                               K::JulFullLocaleKey,
                                                                               K::AugFullLocaleKey,
                                                                               K::SepFullLocaleKey,
                                                                               K::OctFullLocaleKey,
                                                                               K::NovFullLocaleKey,
                                                                               K::DecFullLocaleKey};
// Must stay parallel to the long table, because the same month number indexes both.
const std::array<const char*, 13> DateTimeLocalization::MonthLocaleKeysShort = {"",
                                                                                K::JanShortLocaleKey,
                                                                                K::FebShortLocaleKey,
                                                                                K::MarShortLocaleKey,
                                                                                K::AprShortLocaleKey,
                                                                                K::MayShortLocaleKey,
                                                                                K::JunShortLocaleKey,
                                                                                K::JulShortLocaleKey,
                                                                                K::AugShortLocaleKey,
                                                                                K::SepShortLocaleKey,
                                                                                K::OctShortLocaleKey,
                                                                                K::NovShortLocaleKey,
                                                                                K::DecShortLocaleKey};
// The order follows DateTime::DayOfWeek(), where Sunday is 0 and Saturday 6; starting the week on
// another day here would mislabel dates.
const std::array<const char*, 7> DateTimeLocalization::DayOfWeekLong = {
    K::SundayLocaleKey,   K::MondayLocaleKey, K::TuesdayLocaleKey, K::WednesdayLocaleKey,
    K::ThursdayLocaleKey, K::FridayLocaleKey, K::SaturdayLocaleKey};
const std::array<const char*, 7> DateTimeLocalization::DayOfWeekShort = {
    K::SundayShortLocaleKey,   K::MondayShortLocaleKey, K::TuesdayShortLocaleKey, K::WednesdayShortLocaleKey,
    K::ThursdayShortLocaleKey, K::FridayShortLocaleKey, K::SaturdayShortLocaleKey};

namespace {

// One tick is 100 nanoseconds, the unit of Duration, so 10,000 ticks make a millisecond and
// 10,000,000 a second. The divisions below are right only while DateTimeTicks counts in the same
// unit.
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = DateTimeTicks::TicksPerDay;

// Replaces each occurrence in place. An absent value counts as an empty string, so a missing month
// or weekday name removes its placeholder instead of failing the whole label. The placeholder must
// not be empty, since an empty search text matches at every position.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::optional<std::string>& value) {
    const std::string replacement = value.value_or(std::string());
    // The search resumes after the inserted text, so a value that contains its own placeholder is
    // not expanded again and cannot loop forever.
    for (std::size_t pos = text.find(placeholder); pos != std::string::npos;
         pos = text.find(placeholder, pos + replacement.size()))
        text.replace(pos, placeholder.size(), replacement);
}

}  // namespace

// Neither month nor day is checked here. A month outside 1 to 12 leaves the month part of the
// label blank, because LocalizeMonth then gives nothing.
std::optional<std::string> DateTimeLocalization::GetFullDateLabel(int year, int month, int day) {
    KVKit::DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    return GetFullDateLabel(date);
}

std::optional<std::string> DateTimeLocalization::GetFullDateLabel(const KVKit::DateTime& date) {
    return FormatAndLocalizeDate(K::FullDateLocaleKey, date, false, false);
}

// Takes the month first, unlike the three-number GetFullDateLabel, which starts with the year;
// swapped arguments would still compile.
std::optional<std::string> DateTimeLocalization::GetMonthAndYearLabel(int month, int year) {
    KVKit::DateTime date;
    date.Year = year;
    date.Month = month;
    // Day 1 exists in every month, so the date is a real one when FormatAndLocalizeDate asks for
    // its weekday, even if the template shows neither day nor weekday.
    date.Day = 1;
    return FormatAndLocalizeDate(K::MonthYearDateLocaleKey, date, false, false);
}

std::optional<std::string> DateTimeLocalization::GetMonthAndDayLabel(const KVKit::DateTime& date) {
    return FormatAndLocalizeDate(K::MonthDayDateLocaleKey, date, false, false);
}

std::optional<std::string> DateTimeLocalization::GetShortDateLabel(const KVKit::DateTime& date) {
    return FormatAndLocalizeDate(K::MonthDayDateLocaleKey, date, true, false);
}

std::optional<std::string> DateTimeLocalization::GetWeekdayFullDateLabel(const KVKit::DateTime& date) {
    return FormatAndLocalizeDate(K::WeekdayMonthDateLocaleKey, date, false, false);
}

// The only label here whose template is meant for a point in time; hour and minute are filled by
// the same shared path as the other parts.
std::optional<std::string> DateTimeLocalization::GetTimestampLabel(const KVKit::DateTime& date) {
    return FormatAndLocalizeDate(K::TimestampDateLocaleKey, date, true, false);
}

// With the template "%{day} %{month}" and 5 March, the day becomes "05" and the month becomes the
// text found under Month03LocaleKey, or under MarchShortLocaleKey when shortMonthName is true.
std::optional<std::string> DateTimeLocalization::FormatAndLocalizeDate(const std::string& format,
                                                                       const KVKit::DateTime& date, bool shortMonthName,
                                                                       bool shortWeekName) {
    auto text = Localization::Get(format);
    // Only a missing template makes the result empty; missing names further down merely leave gaps
    // in the text.
    if (!text) return std::nullopt;
    // Every value is looked up whether or not the template uses it.
    const std::string year = std::to_string(date.Year);
    const auto month = LocalizeMonth(date.Month, shortMonthName);
    // D2 pads to two digits, so day 5 shows as 05 and day 12 stays 12.
    const std::string day = KVKit::TextFormat::Format("{0:D2}", date.Day);
    const auto weekday = LocalizeDayOfWeek(date.DayOfWeek(), shortWeekName);
    const std::string hour = std::to_string(date.Hour);
    const std::string minute = std::to_string(date.Minute);

    // The replacements run one after another on the same text, so a placeholder inside an inserted
    // month name would be filled by a later step. Placeholders outside these six stay in the text
    // as written.
    ReplaceAll(*text, yearReplaceString, year);
    ReplaceAll(*text, monthReplaceString, month);
    ReplaceAll(*text, dayReplaceString, day);
    ReplaceAll(*text, weekdayReplaceString, weekday);
    ReplaceAll(*text, hourReplaceString, hour);
    ReplaceAll(*text, minuteReplaceString, minute);
    return text;
}

// The range check guards the array access and also keeps month 0 from reaching the empty entry.
// Nothing is returned both for a bad month and for a name missing from the texts.
std::optional<std::string> DateTimeLocalization::LocalizeMonth(int month, bool shortName) {
    if (month < 1 || month > 12) return std::nullopt;
    return Localization::Get(shortName ? MonthLocaleKeysShort[month] : MonthLocaleKeysLong[month]);
}

std::optional<std::string> DateTimeLocalization::LocalizeDayOfWeek(int dayOfWeek, bool shortName) {
    if (dayOfWeek < 0 || dayOfWeek > 6) return std::nullopt;
    return Localization::Get(shortName ? DayOfWeekShort[dayOfWeek] : DayOfWeekLong[dayOfWeek]);
}

// For example, minus 90 seconds with "HH:mm:ss" gives "- 00:01:30".
std::string DateTimeLocalization::Beautify(Duration duration, const std::string& dateFormat) {
    const std::int64_t ticks = duration.count();
    // The absolute length, to the nearest millisecond.
    std::int64_t magnitude = ticks < 0 ? -ticks : ticks;
    // Adding half a millisecond before the integer division rounds halves up: 15,000 ticks become
    // 20,000, while 14,999 become 10,000. This works on the magnitude, so negative durations round
    // the same way as positive ones.
    magnitude = (magnitude + kTicksPerMillisecond / 2) / kTicksPerMillisecond * kTicksPerMillisecond;
    const std::string text = KVKit::TextFormat::FormatValue(DateTimeTicks::FromTicks(magnitude), dateFormat);
    return ticks < 0 ? "- " + text : text;
}

// Smaller units are cut off, not rounded: 59.9 seconds shows as 59s, and 1 hour 30 minutes 50
// seconds as 01h30m.
std::string DateTimeLocalization::DoubleUnitTimeSpanBeautify(Duration duration) {
    const std::int64_t ticks = duration.count();
    // Used only to choose the shape below, so that a negative duration is measured by its length
    // and not by its sign.
    const std::int64_t magnitude = ticks < 0 ? -ticks : ticks;
    // Components as the duration holds them: each keeps the duration's sign.
    const long long days = ticks / kTicksPerDay;
    // The remainder drops what the larger unit already shows: 79 hours are 3 days, and 79 % 24
    // leaves 7, giving 03d07h.
    const long long hours = (ticks / kTicksPerHour) % 24;
    const long long minutes = (ticks / kTicksPerMinute) % 60;
    const long long seconds = (ticks / kTicksPerSecond) % 60;
    // A whole unit already shows as that unit: 60 s is 01m00s, not 00s.
    if (magnitude >= kTicksPerDay) return KVKit::TextFormat::Format("{0:D2}d{1:D2}h", days, hours);
    // The tests must run from the largest unit down, since a duration of several days also passes
    // the hour and minute tests.
    if (magnitude >= kTicksPerHour) return KVKit::TextFormat::Format("{0:D2}h{1:D2}m", hours, minutes);
    if (magnitude >= kTicksPerMinute) return KVKit::TextFormat::Format("{0:D2}m{1:D2}s", minutes, seconds);
    // Under a minute there is no second unit to show; a zero duration gives 00s.
    return KVKit::TextFormat::Format("{0:D2}s", seconds);
}

}  // namespace Quintara::DailyLevel

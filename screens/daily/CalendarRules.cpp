/*
 * Works out the daily calendar's weekdays, cell states, month paging and purchase decisions from
 * plain numbers, keeping no state between calls. Weekdays, day distances and the future test share
 * one path: DaysFromCivil turns a date into a day count, SecondsOf adds the time of day, and the
 * callers compare or subtract. No time zone is applied, so dates passed together must share one.
 */
#include "screens/daily/CalendarRules.h"

#include <cmath>

namespace Quintara::Daily {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(int year, int month, int day) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the end of the counted year. For 1970-01-01 this gives year 1969, era 4, yoe 369, doy 306
    // and doe 135080, so the result is 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yoe = year - era * 400;
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

long long SecondsOf(const KVKit::DateTime& date) {
    return DaysFromCivil(date.Year, date.Month, date.Day) * 86400LL + date.Hour * 3600LL + date.Minute * 60LL +
           date.Second;
}

}  // namespace

int CalendarRules::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Tested before the table is read, as month - 1 would otherwise index outside it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int CalendarRules::FirstWeekdayOfMonth(int year, int month) {
    // 1970-01-01 was a Thursday (4).
    const long long days = DaysFromCivil(year, month, 1);
    // The remainder is negative before 1970, hence the + 7: 1969-12-01 is day -31, remainder -3,
    // and (-3 + 7 + 4) % 7 = 1, a Monday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

KVKit::DateTime CalendarRules::Date(int year, int month, int day) {
    KVKit::DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    date.Kind = KVKit::DateTimeKind::Local;
    return date;
}

bool CalendarRules::IsSameDay(const KVKit::DateTime& a, const KVKit::DateTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

long long CalendarRules::WholeDaysBetween(const KVKit::DateTime& from, const KVKit::DateTime& to) {
    return (SecondsOf(to) - SecondsOf(from)) / 86400;  // C++ division truncates toward zero
}

int CalendarRules::CompareMonths(int yearA, int monthA, int yearB, int monthB) {
    return (yearA * 12 + monthA) - (yearB * 12 + monthB);
}

bool CalendarRules::IsDayFromOtherMonth(int dayIndex, int firstDayIndex, int totalMonthDays) {
    return dayIndex < firstDayIndex || dayIndex >= firstDayIndex + totalMonthDays;
}

bool CalendarRules::IsFutureDay(const KVKit::DateTime& day, const KVKit::DateTime& now) {
    // The day's own time is dropped, so today is not a future day at whatever hour.
    return SecondsOf(Date(day.Year, day.Month, day.Day)) > SecondsOf(now);
}

bool CalendarRules::IsDayUnlocked(bool hasLevel, bool isVip, bool bought, bool isToday) {
    return hasLevel && (isVip || bought || isToday);
}

CalendarDayState CalendarRules::DayState(bool outsideMonth, bool unavailable, bool unlocked) {
    if (outsideMonth) return CalendarDayState::OtherMonth;
    if (unavailable) return CalendarDayState::Unavailable;
    return unlocked ? CalendarDayState::Unlocked : CalendarDayState::Locked;
}

std::vector<bool> CalendarRules::InactiveWeeks(int cellCount, int firstDayIndex, int totalMonthDays) {
    std::vector<bool> weeks;
    // The two ends of a row are enough, since a month is longer than a row. With 42 cells, first
    // day index 3 and 30 days, the month holds cells 3 to 32 and just the row 35-41 is marked.
    for (int first = 0; first + DaysInWeek <= cellCount; first += DaysInWeek)
        weeks.push_back(IsDayFromOtherMonth(first, firstDayIndex, totalMonthDays) &&
                        IsDayFromOtherMonth(first + DaysInWeek - 1, firstDayIndex, totalMonthDays));
    return weeks;
}

int CalendarRules::SelectorDay(int selectedDay, int year, int month) {
    const int last = DaysInMonth(year, month);
    return selectedDay < last ? selectedDay : last;
}

std::optional<CalendarRules::YearMonth> CalendarRules::ChangeMonth(int year, int month, int increment,
                                                                   const KVKit::DateTime& now) {
    // Whole years first, so that any increment lands in 1-12.
    const int months = year * 12 + (month - 1) + increment;
    // December 2023 plus 1 gives 2023 * 12 + 11 + 1 = 24288 months, thus January 2024.
    const YearMonth next{months >= 0 ? months / 12 : (months - 11) / 12, ((months % 12) + 12) % 12 + 1};
    if (next.Year < FirstYearDaily) return std::nullopt;
    // A 1st that is 40 days and 23 hours ahead counts as 40 and passes; past months give a
    // negative count.
    if (WholeDaysBetween(now, Date(next.Year, next.Month, 1)) > MaxDaysAhead) return std::nullopt;
    return next;
}

int CalendarRules::ShownCompletedDays(int year, int month, const KVKit::DateTime& now, int completedLevels) {
    return CompareMonths(year, month, now.Year, now.Month) > 0 ? 0 : completedLevels;
}

float CalendarRules::MedalsPositionX(float barWidth, int monthDays) {
    return monthDays > 0 ? barWidth / static_cast<float>(monthDays) * SilverMedalMilestone : 0.0f;
}

CalendarRules::Purchase CalendarRules::DecidePurchase(int price, int balance) {
    if (price <= 0) return Purchase::Refused;
    return balance < price ? Purchase::NotEnoughCurrency : Purchase::Buy;
}

}  // namespace Quintara::Daily

/*
 * Does the calendar work on the integer fields of a date. Month steps and month comparisons turn
 * year and month into one running count of months, and day distances subtract two running day
 * numbers, so month lengths and leap years need no loops. StartOfDay is the base of StartOfMonth,
 * which AddMonths applies to its input, so any day of a month may be passed there.
 */
#include "campaigns/daily/DailyDates.h"

#include <cctype>
#include <climits>

namespace Quintara::Campaign {

namespace {

// Days from 1 January of the year 1 (proleptic Gregorian) to the date.
long long DayNumber(int year, int month, int day) {
    // Counted from March so that the leap day ends the year.
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    // Rounds down for negative years too, where plain division would round towards zero: y = -1
    // gives era -1 and yoe 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long mp = (month + 9) % 12;
    // mp runs from 0 for March to 11 for February, and the fraction gives the days before that
    // month: 155 / 5 = 31 for April, 1685 / 5 = 337 for February.
    const long long doy = (153 * mp + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days. The starting day of the count does not matter to
    // DaysBetween, since it cancels in the subtraction.
    return era * 146097 + doe;
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

bool DailyDates::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DailyDates::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

KVKit::DateTime DailyDates::StartOfDay(const KVKit::DateTime& date) {
    KVKit::DateTime start;
    start.Year = date.Year;
    start.Month = date.Month;
    start.Day = date.Day;
    start.Kind = date.Kind;
    start.OffsetMinutes = date.OffsetMinutes;
    return start;
}

KVKit::DateTime DailyDates::StartOfMonth(const KVKit::DateTime& date) {
    auto start = StartOfDay(date);
    start.Day = FirstDayOfMonth;
    return start;
}

KVKit::DateTime DailyDates::AddMonths(const KVKit::DateTime& firstOfMonth, int months) {
    auto result = StartOfMonth(firstOfMonth);
    const long long index = static_cast<long long>(result.Year) * MonthsInYear + (result.Month - 1) + months;
    long long year = index / MonthsInYear;
    long long month = index % MonthsInYear;
    // The remainder takes the sign of the index, so a negative one is moved up by a year: index -1
    // becomes month 11 of year -1.
    if (month < 0) {
        month += MonthsInYear;
        --year;
    }
    result.Year = static_cast<int>(year);
    result.Month = static_cast<int>(month) + 1;
    return result;
}

KVKit::DateTime DailyDates::MonthOfPackageIndex(int n) {
    KVKit::DateTime first;
    first.Year = PackageStartYear;
    return AddMonths(first, n);
}

int DailyDates::PackageIndexOfMonth(int year, int month) {
    // July 2020 gives 3 * 12 + 7 - 1 = 42.
    return (year - PackageStartYear) * MonthsInYear + month - 1;
}

std::string DailyDates::PackageId(int year, int month) {
    return "Dailies" + std::to_string(year) + "_" + TwoDigits(month);
}

std::optional<KVKit::DateTime> DailyDates::MonthOfPackageId(const std::string& packageId) {
    int numbers[2] = {0, 0};
    int found = 0;
    size_t i = 0;
    while (i < packageId.size() && found < 2) {
        // The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(packageId[i]))) {
            ++i;
            continue;
        }
        long long value = 0;
        for (; i < packageId.size() && std::isdigit(static_cast<unsigned char>(packageId[i])); ++i) {
            value = value * 10 + (packageId[i] - '0');
            // Checked after each digit, so a long run ends here before it can overflow.
            if (value > 9999) return std::nullopt;
        }
        numbers[found++] = static_cast<int>(value);
    }
    if (found < 2 || numbers[0] < 1 || numbers[1] < 1 || numbers[1] > 12) return std::nullopt;
    KVKit::DateTime first;
    first.Year = numbers[0];
    first.Month = numbers[1];
    return first;
}

int DailyDates::DaysBetween(const KVKit::DateTime& a, const KVKit::DateTime& b) {
    return static_cast<int>(DayNumber(b.Year, b.Month, b.Day) - DayNumber(a.Year, a.Month, a.Day));
}

int DailyDates::CompareDays(const KVKit::DateTime& a, const KVKit::DateTime& b) {
    const int months = CompareMonths(a, b);
    if (months != 0) return months;
    return (a.Day > b.Day) - (a.Day < b.Day);
}

int DailyDates::CompareMonths(const KVKit::DateTime& a, const KVKit::DateTime& b) {
    const long long left = static_cast<long long>(a.Year) * MonthsInYear + a.Month;
    const long long right = static_cast<long long>(b.Year) * MonthsInYear + b.Month;
    return (left > right) - (left < right);
}

}  // namespace Quintara::Campaign

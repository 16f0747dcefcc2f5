#pragma once
#include <optional>
#include <string>

#include "framework/time/DateTime.h"

namespace Quintara::Campaign {

// The calendar arithmetic of the daily campaign, computed from numbers (never from culture text):
// one package a month from January 2017, day d playing the level at index d - 1.
struct DailyDates {
    static constexpr int PackageStartYear = 2017;
    static constexpr int MonthsInYear = 12;
    static constexpr int FirstDayOfMonth = 1;

    static bool IsLeapYear(int year);
    // 28 to 31; 0 for a month outside 1-12.
    static int DaysInMonth(int year, int month);
    // The 1st of the date's month at 00:00, of the same kind and offset.
    static KVKit::DateTime StartOfMonth(const KVKit::DateTime& date);
    // The date at 00:00.
    static KVKit::DateTime StartOfDay(const KVKit::DateTime& date);
    // The 1st (00:00) of the month a number of months away (negative goes back).
    static KVKit::DateTime AddMonths(const KVKit::DateTime& firstOfMonth, int months);
    // The 1st of month n % 12 + 1 of the year 2017 + n / 12: the month of the n-th package (from 0).
    static KVKit::DateTime MonthOfPackageIndex(int n);
    // The package index of a month: (year - 2017) * 12 + month - 1 (negative before 2017).
    static int PackageIndexOfMonth(int year, int month);
    // "Dailies<year>_<MM>": Dailies2020_07 for July 2020.
    static std::string PackageId(int year, int month);
    // The year and month of a package id: its first two runs of decimal digits; nothing when the
    // id has fewer, the numbers do not fit or the month is outside 1-12.
    static std::optional<KVKit::DateTime> MonthOfPackageId(const std::string& packageId);
    // Whole days from a to b (calendar days, times of day ignored); negative when b is earlier.
    static int DaysBetween(const KVKit::DateTime& a, const KVKit::DateTime& b);
    // Year, month and day compared (times ignored): <0, 0, >0.
    static int CompareDays(const KVKit::DateTime& a, const KVKit::DateTime& b);
    // Year and month compared: <0, 0, >0.
    static int CompareMonths(const KVKit::DateTime& a, const KVKit::DateTime& b);
};

}  // namespace Quintara::Campaign

#pragma once
#include <optional>
#include <vector>

#include "framework/time/DateTime.h"
#include "screens/daily/CalendarDayState.h"

namespace Quintara::Daily {

// The rules of the daily calendar's grid, its month selector, its day panel and the past-day
// purchase, apart from the scene objects that draw them. Dates are worked out from their numbers,
// never read back from text.
struct CalendarRules {
    static constexpr int DaysInWeek = 7;
    // The month selector pages no earlier than January of this year ...
    static constexpr int FirstYearDaily = 2017;
    // ... and to no month whose 1st lies more than this many whole days ahead.
    static constexpr int MaxDaysAhead = 40;
    static constexpr int BronzeMedalMilestone = 7;
    static constexpr int SilverMedalMilestone = 14;
    static constexpr int GoldMedalMilestone = 21;

    struct YearMonth {
        int Year = 0;
        int Month = 0;
        bool operator==(const YearMonth&) const = default;
    };

    // Dates -----------------------------------------------------------------------------------
    // 28 to 31; 0 for a month outside 1-12.
    static int DaysInMonth(int year, int month);
    // 0 = Sunday .. 6 = Saturday of the 1st of the month.
    static int FirstWeekdayOfMonth(int year, int month);
    // The day at 00:00, local.
    static KVKit::DateTime Date(int year, int month, int day);
    // Same year, month and day.
    static bool IsSameDay(const KVKit::DateTime& a, const KVKit::DateTime& b);
    // Whole days (toward zero) from `from` to `to`, times of day counted.
    static long long WholeDaysBetween(const KVKit::DateTime& from, const KVKit::DateTime& to);
    // year * 12 + month compared: < 0 when a's month is earlier.
    static int CompareMonths(int yearA, int monthA, int yearB, int monthB);

    // The grid ---------------------------------------------------------------------------------
    // The day of the month in cell `dayIndex` (from 0); below 1 or above the month's length for a
    // cell outside the month.
    static int DayInMonth(int dayIndex, int firstDayIndex) { return dayIndex + 1 - firstDayIndex; }
    static bool IsDayFromOtherMonth(int dayIndex, int firstDayIndex, int totalMonthDays);
    // The cell of a day of the month.
    static int CellOfDay(int dayInMonth, int firstDayIndex) { return dayInMonth + firstDayIndex - 1; }
    // A day at 00:00 after `now`.
    static bool IsFutureDay(const KVKit::DateTime& day, const KVKit::DateTime& now);
    // Today, a bought level or a VIP player; never without a level.
    static bool IsDayUnlocked(bool hasLevel, bool isVip, bool bought, bool isToday);
    static CalendarDayState DayState(bool outsideMonth, bool unavailable, bool unlocked);
    // For a grid of `cellCount` cells: the rows of seven whose first and last cells both lie
    // outside the month, whose cells are all Inactive.
    static std::vector<bool> InactiveWeeks(int cellCount, int firstDayIndex, int totalMonthDays);
    // The day the selector moves to when a month is drawn: the selected day, at most the month's
    // last day.
    static int SelectorDay(int selectedDay, int year, int month);

    // The month selector -----------------------------------------------------------------------
    // The month `increment` months from (year, month), or nothing when it lies before January of
    // FirstYearDaily or its 1st lies more than MaxDaysAhead whole days after now.
    static std::optional<YearMonth> ChangeMonth(int year, int month, int increment, const KVKit::DateTime& now);

    // Month progress ---------------------------------------------------------------------------
    // The completed days shown for a month: 0 for a month after the current one.
    static int ShownCompletedDays(int year, int month, const KVKit::DateTime& now, int completedLevels);
    // The x of the medal group: the 14-day mark of a bar `barWidth` wide.
    static float MedalsPositionX(float barWidth, int monthDays);

    // Purchases of a day's level for soft currency --------------------------------------------
    enum class Purchase {
        Buy = 0,
        // The balance does not cover the price: the shop opens instead.
        NotEnoughCurrency = 1,
        // A price of 0 or less is never a purchase.
        Refused = 2,
    };
    static Purchase DecidePurchase(int price, int balance);
};

}  // namespace Quintara::Daily

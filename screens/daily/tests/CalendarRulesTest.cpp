// The daily calendar's rules: the grid of a month, the day states, the month selector's bounds,
// the month progress and the purchase of a day's level.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/daily/CalendarRules.h"

namespace {

using Quintara::Daily::CalendarDayState;
using Quintara::Daily::CalendarRules;
using YM = CalendarRules::YearMonth;

// Builds a moment from a calendar date plus a time of day, which defaults to midnight. The tests
// pass such fixed moments as the present, so their results don't depend on the machine's clock.
KVKit::DateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    auto date = CalendarRules::Date(year, month, day);
    date.Hour = hour;
    date.Minute = minute;
    return date;
}

// Weekdays count from 0 for Sunday to 6 for Saturday, so the weekday of the 1st is also the number
// of cells before it in the grid.
TEST(CalendarRulesTest, MonthsHaveTheirLengthAndTheWeekdayOfTheirFirst) {
    struct Case {
        int year, month, days, firstWeekday;
    };
    // 2100 and 2000 cover the century rule: a year divisible by 100 is a leap year only if it is
    // divisible by 400 too.
    for (const Case& c : std::vector<Case>{{2017, 1, 31, 0},   // a Sunday: the first cell
                                           {2015, 2, 28, 0},   // a 28-day February from a Sunday
                                           {2020, 2, 29, 6},   // leap year, a Saturday
                                           {2100, 2, 28, 1},   // not a leap year
                                           {2000, 2, 29, 2},   // a leap year
                                           {2026, 12, 31, 2},  // a Tuesday
                                           {2027, 4, 30, 4}}) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        EXPECT_EQ(CalendarRules::DaysInMonth(c.year, c.month), c.days);
        EXPECT_EQ(CalendarRules::FirstWeekdayOfMonth(c.year, c.month), c.firstWeekday);
        // The weekday is computed in two places, by CalendarRules and by DateTime; a difference
        // would shift the grid against the real dates.
        EXPECT_EQ(CalendarRules::Date(c.year, c.month, 1).DayOfWeek(), c.firstWeekday) << "agrees with the clock's";
    }
    // An invalid month has zero days, which the progress code can take without dividing by zero.
    EXPECT_EQ(CalendarRules::DaysInMonth(2020, 13), 0);
}

// Cells are numbered from 0, row by row with seven to a row. A cell belongs to the month if its
// number is at least the first weekday and less than that weekday plus the month's length.
TEST(CalendarRulesTest, CellsOutsideTheMonthAndTheWeeksTheyEmpty) {
    // February 2015: 28 days from a Sunday fill four rows exactly, and the last two of six are Inactive.
    EXPECT_EQ(CalendarRules::InactiveWeeks(42, 0, 28), (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_FALSE(CalendarRules::IsDayFromOtherMonth(0, 0, 28));
    // With no offset, day 28 sits in cell 27, so cell 28 is the first one past the month.
    EXPECT_TRUE(CalendarRules::IsDayFromOtherMonth(28, 0, 28));
    // December 2026 from a Tuesday: two cells before the 1st, five rows used.
    EXPECT_TRUE(CalendarRules::IsDayFromOtherMonth(1, 2, 31));
    EXPECT_FALSE(CalendarRules::IsDayFromOtherMonth(2, 2, 31));
    // The two conversions are inverses: cell 2 with offset 2 is day 2 - 2 + 1 = 1, and day 31 is
    // in cell 31 + 2 - 1 = 32.
    EXPECT_EQ(CalendarRules::DayInMonth(2, 2), 1);
    EXPECT_EQ(CalendarRules::CellOfDay(31, 2), 32);
    EXPECT_FALSE(CalendarRules::IsDayFromOtherMonth(32, 2, 31));
    EXPECT_TRUE(CalendarRules::IsDayFromOtherMonth(33, 2, 31));
    // The month ends in cell 32, inside the fifth row of cells 28 to 34, so only the sixth row,
    // from cell 35, is empty.
    EXPECT_EQ(CalendarRules::InactiveWeeks(42, 2, 31), (std::vector<bool>{false, false, false, false, false, true}));
    // A 31-day month from a Saturday takes all six rows.
    EXPECT_EQ(CalendarRules::InactiveWeeks(42, 6, 31), std::vector<bool>(6, false));
}

// Checks the precedence of the states: outside the month wins over unavailable, and unavailable
// wins over unlocked. The tomorrow case shows it, as VIP status and a purchase don't open a day
// still ahead.
TEST(CalendarRulesTest, DayStatesFollowTheDateThePurchaseAndTheVipStatus) {
    // The time is 04:41 while the days are at midnight, so today is recognized only if the
    // comparison ignores the time of day.
    const auto now = At(2026, 12, 28, 4, 41);
    struct Case {
        const char* what;
        bool outside;
        KVKit::DateTime day;
        bool hasLevel, vip, bought;
        CalendarDayState state;
    };
    const std::vector<Case> cases = {
        {"today, any player", false, At(2026, 12, 28), true, false, false, CalendarDayState::Unlocked},
        {"yesterday, not VIP, not bought", false, At(2026, 12, 27), true, false, false, CalendarDayState::Locked},
        {"yesterday, VIP", false, At(2026, 12, 27), true, true, false, CalendarDayState::Unlocked},
        {"yesterday, bought", false, At(2026, 12, 27), true, false, true, CalendarDayState::Unlocked},
        {"tomorrow, its level exists", false, At(2026, 12, 29), true, true, true, CalendarDayState::Unavailable},
        {"a past day without a level", false, At(2026, 12, 3), false, true, false, CalendarDayState::Unavailable},
        {"outside the month", true, At(2026, 12, 1), true, true, true, CalendarDayState::OtherMonth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are combined here from the separate rules, so each case tests the rules
        // together with DayState.
        const bool unavailable = CalendarRules::IsFutureDay(c.day, now) || !c.hasLevel;
        const bool unlocked =
            CalendarRules::IsDayUnlocked(c.hasLevel, c.vip, c.bought, CalendarRules::IsSameDay(c.day, now));
        EXPECT_EQ(CalendarRules::DayState(c.outside, unavailable, unlocked), c.state);
    }
    // Every other condition is true here, so the missing level alone has to decide.
    EXPECT_FALSE(CalendarRules::IsDayUnlocked(false, true, true, true)) << "never without a level";
    EXPECT_FALSE(CalendarRules::IsFutureDay(At(2026, 12, 28), At(2026, 12, 28))) << "today at midnight is not ahead";
}

// The wanted day is cut down to the month's last day: 31 becomes 28 in February 2026 and 29 in
// leap year 2024. A day that fits is kept.
TEST(CalendarRulesTest, TheSelectorKeepsTheDayNumberWithinTheMonth) {
    EXPECT_EQ(CalendarRules::SelectorDay(31, 2026, 2), 28);
    EXPECT_EQ(CalendarRules::SelectorDay(31, 2024, 2), 29);
    EXPECT_EQ(CalendarRules::SelectorDay(30, 2026, 4), 30);
    EXPECT_EQ(CalendarRules::SelectorDay(5, 2026, 4), 5);
}

// The bounds apply to the month being entered, and the upper one counts days from now to its 1st.
// An empty result means the step is refused, so the cases tell a refusal from a wrong month.
TEST(CalendarRulesTest, TheMonthSelectorPagesFromJanuary2017ToAtMostFortyDaysAhead) {
    struct Case {
        const char* what;
        KVKit::DateTime now;
        YM from;
        int increment;
        std::optional<YM> to;
    };
    // At 10:00 on 19 January, midnight on 1 March is 41 days less 10 hours away, which gives 40
    // whole days and is accepted. At 23:59 on 18 January it is 41 days and one minute away, so it
    // is refused. The last case steps by -12, which shows that an increment may span a whole year.
    const std::vector<Case> cases = {
        {"back from January 2017", At(2026, 12, 28), {2017, 1}, -1, std::nullopt},
        {"forward from January 2017", At(2026, 12, 28), {2017, 1}, +1, YM{2017, 2}},
        {"back over a new year", At(2026, 12, 28), {2026, 1}, -1, YM{2025, 12}},
        {"forward over a new year", At(2026, 12, 28), {2026, 12}, +1, YM{2027, 1}},
        {"25 January to February", At(2027, 1, 25, 12), {2027, 1}, +1, YM{2027, 2}},
        {"25 January: 1 March is at most 35 days ahead", At(2027, 1, 25, 12), {2027, 2}, +1, YM{2027, 3}},
        {"25 January: not April", At(2027, 1, 25, 12), {2027, 3}, +1, std::nullopt},
        {"1 January to February, 31 days ahead", At(2027, 1, 1), {2027, 1}, +1, YM{2027, 2}},
        {"1 January: not March, 59 days ahead", At(2027, 1, 1), {2027, 2}, +1, std::nullopt},
        // Whole days with the time of day: 40 days and 14 hours is 40 whole days, 41 days is not.
        {"19 January 10:00: 1 March is 40 whole days ahead", At(2027, 1, 19, 10), {2027, 2}, +1, YM{2027, 3}},
        {"18 January 23:59: 1 March is 41 whole days ahead", At(2027, 1, 18, 23, 59), {2027, 2}, +1, std::nullopt},
        {"a year back", At(2026, 12, 28), {2026, 12}, -12, YM{2025, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CalendarRules::ChangeMonth(c.from.Year, c.from.Month, c.increment, c.now), c.to);
    }
}

TEST(CalendarRulesTest, MonthProgressShowsNothingAheadAndPutsTheMedalsAtTheFourteenDayMark) {
    const auto now = At(2026, 12, 28);
    // Only the month's position in time matters here: January 2027 is ahead of 28 December 2026,
    // so the 5 is dropped, while the current month and a past one keep their counts.
    EXPECT_EQ(CalendarRules::ShownCompletedDays(2027, 1, now, 5), 0) << "a future month shows 0 even with data";
    EXPECT_EQ(CalendarRules::ShownCompletedDays(2026, 12, now, 5), 5);
    EXPECT_EQ(CalendarRules::ShownCompletedDays(2017, 3, now, 31), 31);
    EXPECT_FLOAT_EQ(CalendarRules::MedalsPositionX(720, 28), 360) << "half of a 28-day month";
    // The position is the width times 14 over the days of the month: 620 * 14 / 31 = 280. Zero
    // days gives 0 in the next check instead of a division by zero.
    EXPECT_FLOAT_EQ(CalendarRules::MedalsPositionX(620, 31), 280);
    EXPECT_FLOAT_EQ(CalendarRules::MedalsPositionX(620, 0), 0);
}

// The price is judged before the balance: a price of 0 is refused even with a balance of 0, which
// would cover it. For a positive price an equal balance is enough, so 100 buys at 100 and 99 does
// not.
TEST(CalendarRulesTest, APurchaseNeedsAPositivePriceTheBalanceCovers) {
    using P = CalendarRules::Purchase;
    struct Case {
        int price, balance;
        P decision;
    };
    for (const Case& c : std::vector<Case>{{100, 250, P::Buy},
                                           {100, 100, P::Buy},
                                           {100, 99, P::NotEnoughCurrency},
                                           {100, 0, P::NotEnoughCurrency},
                                           {0, 250, P::Refused},
                                           {-5, 250, P::Refused},
                                           {0, 0, P::Refused}}) {
        // Names the price and balance in a failure message, as the loop would otherwise not show
        // which case failed.
        SCOPED_TRACE(std::to_string(c.price) + " of " + std::to_string(c.balance));
        EXPECT_EQ(CalendarRules::DecidePurchase(c.price, c.balance), c.decision);
    }
}

}  // namespace

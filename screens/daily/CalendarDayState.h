#pragma once

namespace Quintara::Daily {

// What a day cell of the daily calendar shows.
enum class CalendarDayState {
    None = 0,
    // A past day, not bought, for a player who is not VIP.
    Locked = 1,
    // Today, a bought day, or any past day of a VIP.
    Unlocked = 2,
    // The cell lies outside the shown month.
    OtherMonth = 3,
    // A future day, or a day without a level.
    Unavailable = 4,
    // The cell's whole week lies outside the month.
    Inactive = 5,
};

}  // namespace Quintara::Daily

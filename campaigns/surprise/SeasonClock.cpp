/*
 * Gives the weekly events one replaceable source of local time and does their date arithmetic on
 * tick counts. Dates are turned into ticks, shifted or subtracted, and turned back, so time zones
 * play no part in the result.
 */
#include "campaigns/surprise/SeasonClock.h"

#include <array>
#include <utility>

#include "framework/time/DateTimeTicks.h"

namespace Quintara::Campaign {

namespace {

SeasonClock::NowSource& Source() {
    static SeasonClock::NowSource source;
    return source;
}

}  // namespace

KVKit::DateTime SeasonClock::Now() { return Source() ? Source()() : KVKit::DateTime::Now(); }

void SeasonClock::SetNowSource(NowSource source) { Source() = std::move(source); }

std::int64_t SeasonClock::ToTicks(const KVKit::DateTime& date) { return KVKit::DateTimeTicks::ToTicks(date); }

KVKit::DateTime SeasonClock::FromTicks(std::int64_t ticks) { return KVKit::DateTimeTicks::FromTicks(ticks); }

KVKit::DateTime SeasonClock::AddTicks(const KVKit::DateTime& date, std::int64_t ticks) {
    // FromTicks returns a date of unspecified kind, so the kind and offset of the input are copied
    // back afterwards.
    auto moved = FromTicks(ToTicks(date) + ticks);
    moved.Kind = date.Kind;
    moved.OffsetMinutes = date.OffsetMinutes;
    return moved;
}

SeasonClock::Duration SeasonClock::Between(const KVKit::DateTime& a, const KVKit::DateTime& b) {
    return Duration(ToTicks(b) - ToTicks(a));
}

DayOfWeek SeasonClock::WeekdayOf(const KVKit::DateTime& date) { return static_cast<DayOfWeek>(date.DayOfWeek()); }

KVKit::DateTime SeasonClock::NextDayOfWeek(DayOfWeek day, const KVKit::DateTime& from) {
    KVKit::DateTime midnight = from;
    midnight.Hour = midnight.Minute = midnight.Second = midnight.Ticks = 0;
    // Starting one day ahead keeps today out of the result. From Wednesday 15:30, asking for
    // Tuesday starts at Thursday 00:00 and takes five steps; from a Tuesday it starts at Wednesday
    // and takes all six.
    auto next = AddTicks(midnight, TicksPerDay);
    // At most six more steps: every weekday comes within seven days.
    for (int step = 0; step < 6 && WeekdayOf(next) != day; ++step) next = AddTicks(next, TicksPerDay);
    return next;
}

std::optional<DayOfWeek> SeasonClock::ParseDayOfWeek(std::string_view name) {
    static constexpr std::array<std::string_view, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                              "Thursday", "Friday", "Saturday"};
    // The index becomes the enum value, so the names must stay in the enum's order, Sunday first.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<DayOfWeek>(i);
    return std::nullopt;
}

}  // namespace Quintara::Campaign

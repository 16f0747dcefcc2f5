#include "campaigns/surprise/SeasonClock.h"

#include <array>
#include <utility>

namespace Quintara::Campaign {

namespace {

// Days between 0001-01-01 and 1970-01-01.
constexpr std::int64_t kDaysToUnixEpoch = 719'162;

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

SeasonClock::NowSource& Source() {
    static SeasonClock::NowSource source;
    return source;
}

}  // namespace

KVKit::DateTime SeasonClock::Now() { return Source() ? Source()() : KVKit::DateTime::Now(); }

void SeasonClock::SetNowSource(NowSource source) { Source() = std::move(source); }

std::int64_t SeasonClock::ToTicks(const KVKit::DateTime& date) {
    const std::int64_t days = DaysFromCivil(date.Year, date.Month, date.Day) + kDaysToUnixEpoch;
    const std::int64_t seconds = days * 86'400 + date.Hour * 3'600 + date.Minute * 60 + date.Second;
    return seconds * TicksPerSecond + date.Ticks;
}

KVKit::DateTime SeasonClock::FromTicks(std::int64_t ticks) {
    if (ticks < 0) ticks = 0;
    const std::int64_t days = ticks / TicksPerDay;
    std::int64_t rest = ticks % TicksPerDay;
    const std::int64_t z = days - kDaysToUnixEpoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;

    KVKit::DateTime date;
    date.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.Year = static_cast<int>(yoe + era * 400 + (date.Month <= 2 ? 1 : 0));
    date.Hour = static_cast<int>(rest / (3'600 * TicksPerSecond));
    rest %= 3'600 * TicksPerSecond;
    date.Minute = static_cast<int>(rest / (60 * TicksPerSecond));
    rest %= 60 * TicksPerSecond;
    date.Second = static_cast<int>(rest / TicksPerSecond);
    date.Ticks = static_cast<int>(rest % TicksPerSecond);
    return date;
}

KVKit::DateTime SeasonClock::AddTicks(const KVKit::DateTime& date, std::int64_t ticks) {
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
    auto next = AddTicks(midnight, TicksPerDay);
    // At most six more steps: every weekday comes within seven days.
    for (int step = 0; step < 6 && WeekdayOf(next) != day; ++step) next = AddTicks(next, TicksPerDay);
    return next;
}

std::optional<DayOfWeek> SeasonClock::ParseDayOfWeek(std::string_view name) {
    static constexpr std::array<std::string_view, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                              "Thursday", "Friday", "Saturday"};
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<DayOfWeek>(i);
    return std::nullopt;
}

}  // namespace Quintara::Campaign

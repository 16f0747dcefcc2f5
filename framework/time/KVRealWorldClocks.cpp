/*
 * Keeps a map of named clocks and mirrors it to a JSON store. Create loads the stored text once;
 * from then on lookups are served from the map, and each successful change writes the whole map
 * back. Dates travel as text through DateToText and DateFromText, which have to stay in step or
 * stored clocks will be skipped on loading. Clocks made or loaded here share the module's time
 * service.
 */
#include "framework/time/KVRealWorldClocks.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/JsonDepth.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/ArgumentOutOfRangeException.h"
#include "framework/time/NativeTimeService.h"
#include "framework/util/Extensions.h"

namespace KVKit {
namespace {

// "yyyy-MM-ddTHH:mm:ss", the fraction only when it is not zero (trailing zeros dropped), then
// "Z" for UTC, the offset for local dates and nothing for unspecified ones.
std::string DateToText(const DateTime& d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", d.Year, d.Month, d.Day, d.Hour, d.Minute,
                  d.Second);
    std::string text = buffer;
    if (d.Ticks != 0) {
        // Padding to seven digits keeps the place value: 5000000 ticks become ".5000000" and then
        // ".5", while 50 ticks become ".000005". Ticks are not zero here, so the trimming stops at
        // a digit before it reaches the point.
        std::snprintf(buffer, sizeof buffer, ".%07d", d.Ticks);
        std::string fraction = buffer;
        while (fraction.back() == '0') fraction.pop_back();
        text += fraction;
    }
    if (d.Kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (d.Kind == DateTimeKind::Local) {
        // The sign is written apart from the digits, so -90 minutes come out as "-01:30" and not
        // with a minus in both fields.
        const int offset = std::abs(d.OffsetMinutes);
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", d.OffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
        text += buffer;
    }
    return text;
}

// Reads exactly count digits and leaves at just behind them. On failure at and value may already
// have moved, so callers give up on the whole text.
bool ReadDigits(const std::string& text, std::size_t& at, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++at) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

bool Expect(const std::string& text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

// Reads the form DateToText writes; nothing for any other text or an impossible date.
std::optional<DateTime> DateFromText(const std::string& text) {
    DateTime d;
    std::size_t at = 0;
    if (!ReadDigits(text, at, 4, d.Year) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, d.Month) ||
        !Expect(text, at, '-') || !ReadDigits(text, at, 2, d.Day) || !Expect(text, at, 'T') ||
        !ReadDigits(text, at, 2, d.Hour) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, d.Minute) ||
        !Expect(text, at, ':') || !ReadDigits(text, at, 2, d.Second))
        return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // An eighth digit would be finer than a tick, so the text is refused rather than
            // rounded.
            if (digits == 7) return std::nullopt;
            d.Ticks = d.Ticks * 10 + (text[at++] - '0');
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction up to ticks: ".5" is read as 5 and multiplied six times to
        // 5000000.
        for (; digits < 7; ++digits) d.Ticks *= 10;
    }
    if (at == text.size()) {
        d.Kind = DateTimeKind::Unspecified;
    } else if (text[at] == 'Z' && at + 1 == text.size()) {
        d.Kind = DateTimeKind::Utc;
    } else if (text[at] == '+' || text[at] == '-') {
        const int sign = text[at++] == '-' ? -1 : 1;
        int hours = 0, minutes = 0;
        if (!ReadDigits(text, at, 2, hours) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, minutes) ||
            at != text.size() || hours > 14 || minutes > 59)
            return std::nullopt;
        d.Kind = DateTimeKind::Local;
        // "+05:30" gives 330 and "-01:30" gives -90; the sign covers the minutes too.
        d.OffsetMinutes = sign * (hours * 60 + minutes);
    } else {
        return std::nullopt;
    }
    static const int daysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (d.Year % 4 == 0 && d.Year % 100 != 0) || d.Year % 400 == 0;
    // The month is checked before it indexes the table, so this order matters. February has 29
    // days in the table, and the leap test then refuses the 29th in common years: 2000 is a leap
    // year, 1900 is not. Negative values need no test because ReadDigits accepts digits only.
    if (d.Year < 1 || d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > daysInMonth[d.Month - 1] ||
        (d.Month == 2 && d.Day == 29 && !leap) || d.Hour > 23 || d.Minute > 59 || d.Second > 59)
        return std::nullopt;
    return d;
}

DateTime FromSinceEpoch(TimeSpan sinceEpoch) {
    // The cast to the clock's own duration is needed because its unit depends on the platform's
    // standard library.
    return DateTime::FromTimePoint(std::chrono::system_clock::time_point(
                                       std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch)),
                                   DateTimeKind::Utc);
}

}  // namespace

KVRealWorldClocks::KVRealWorldClocks(std::shared_ptr<IKVJsonStore> store,
                                     std::shared_ptr<const ITimeService> timeService)
    : store_(std::move(store)), timeService_(std::move(timeService)) {
    if (!timeService_) timeService_ = NativeTimeService::Instance();
}

std::shared_ptr<KVRealWorldClocks> KVRealWorldClocks::Create(std::shared_ptr<IKVJsonStore> store,
                                                             std::shared_ptr<const ITimeService> timeService) {
    if (!store) throw ArgumentNullException("store");
    std::shared_ptr<KVRealWorldClocks> module(new KVRealWorldClocks(std::move(store), std::move(timeService)));
    const std::optional<std::string> stored = module->store_->LoadJson(PersistentKey);
    // A stored JSON null counts as no clocks, so it does not reach FromJson, which would log it as
    // not being an object.
    if (stored && *stored != "null") module->clocks = FromJson(*stored, module->timeService_);
    return module;
}

KVClockInfo KVRealWorldClocks::SetClock(const std::string& id, const DateTime& startTime, const DateTime& endTime) {
    KVClockInfo clock(id, startTime, endTime, timeService_);
    // KVClockInfo has no default constructor, so clocks[id] would not compile; this call adds or
    // replaces without one.
    clocks.insert_or_assign(id, clock);
    Save();
    return clock;
}

KVClockInfo KVRealWorldClocks::SetClock(const std::string& id, double offsetInSeconds) {
    // About 3000 years either way; beyond that (or NaN) no date can be formed.
    if (!std::isfinite(offsetInSeconds) || std::fabs(offsetInSeconds) > 1e11)
        throw ArgumentOutOfRangeException("offsetInSeconds");
    const DateTime now = timeService_->UtcNow();
    const TimeSpan offset = std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(offsetInSeconds));
    // Start and end come from the same reading of the time, so no time slips in between them. A
    // negative offset is accepted and puts the end before the start. The other overload stores and
    // saves.
    return SetClock(id, now, FromSinceEpoch(KVClockInfo::SinceEpoch(now) + offset));
}

std::optional<KVClockInfo> KVRealWorldClocks::GetClock(const std::string& id) {
    const auto found = clocks.find(id);
    if (found == clocks.end()) {
        Extensions::Log(*this, "Cant get unknown clock: {0}", id);
        return std::nullopt;
    }
    // The caller gets a copy; changing its dates does not touch the stored clock, which takes
    // SetClock.
    return found->second;
}

void KVRealWorldClocks::RemoveClock(const std::string& id) {
    // erase returns the number of entries removed, so 0 means the id was unknown and there is
    // nothing new to save.
    if (clocks.erase(id) == 0) {
        Extensions::Log(*this, "Cant remove unknown clock: {0}", id);
        return;
    }
    Save();
}

void KVRealWorldClocks::Save() { store_->SaveJson(PersistentKey, ToJson(clocks)); }

std::string KVRealWorldClocks::ToJson(const std::map<std::string, KVClockInfo>& clocks) {
    // The ordered type keeps Id, StartTime and EndTime in the order they are written; the clocks
    // themselves follow the map's sorted ids.
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const auto& [id, clock] : clocks) {
        nlohmann::ordered_json entry;
        entry["Id"] = clock.Id;
        entry["StartTime"] = DateToText(clock.StartTime);
        entry["EndTime"] = DateToText(clock.EndTime);
        all[id] = std::move(entry);
    }
    // Indent -1 gives compact text on one line. With the replace handler, invalid UTF-8 in an id
    // becomes the replacement character, where the default handler would throw.
    return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Text that cannot be read as a whole is logged and gives an empty map, so loading never fails
// because of bad JSON. A single bad entry costs only that entry.
std::map<std::string, KVClockInfo> KVRealWorldClocks::FromJson(const std::string& json,
                                                               const std::shared_ptr<const ITimeService>& timeService) {
    std::map<std::string, KVClockInfo> result;
    // Nesting is checked ahead of the parse, so text that is refused never gets to the parser.
    if (const auto tooDeep = Engine::RefusedJsonNesting(json)) {
        KVDebug::LogError("Stored clocks are unreadable: " + *tooDeep, "KVRealWorldClocks");
        return result;
    }
    nlohmann::json all;
    try {
        all = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        KVDebug::LogError(std::string("Stored clocks are unreadable: ") + e.what(), "KVRealWorldClocks");
        return result;
    }
    if (!all.is_object()) {
        KVDebug::LogError("Stored clocks are unreadable: not a JSON object", "KVRealWorldClocks");
        return result;
    }
    for (const auto& [key, entry] : all.items()) {
        std::optional<DateTime> start, end;
        // The key stands in when the entry has no "Id" string.
        std::string id = key;
        if (entry.is_object()) {
            const auto idValue = entry.find("Id");
            if (idValue != entry.end() && idValue->is_string()) id = idValue->get<std::string>();
            const auto startValue = entry.find("StartTime");
            const auto endValue = entry.find("EndTime");
            // The type is tested first because get would throw on a non-string, and this loop is
            // outside the try block.
            if (startValue != entry.end() && startValue->is_string())
                start = DateFromText(startValue->get<std::string>());
            if (endValue != entry.end() && endValue->is_string()) end = DateFromText(endValue->get<std::string>());
        }
        if (!start || !end) {
            KVDebug::LogWarning("Skipped an unreadable stored clock: " + key, "KVRealWorldClocks");
            // The skipped clock is missing from the result, so the next save writes the stored
            // object without it.
            continue;
        }
        // The map is keyed by the JSON key even where the entry's own "Id" differs, so lookups go
        // by the key.
        result.insert_or_assign(key, KVClockInfo(std::move(id), *start, *end, timeService));
    }
    return result;
}

}  // namespace KVKit

#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/time/DateTime.h"

namespace Quintara::Persistence {

// The two text forms of dates in stored data.
class DateTimeText {
public:
    // "yyyy-MM-ddTHH:mm:ss", then "." and the fraction without trailing zeros when it is not
    // zero, then "Z" for UTC, the offset ("+02:00") for local, nothing for unspecified dates.
    static std::string ToIso(const KVKit::DateTime& date);
    // Reads the form above keeping its kind; blanks around it, and a blank in place of the T,
    // are accepted. Nothing for any other text or an impossible date.
    static std::optional<KVKit::DateTime> ParseIso(std::string_view text);
    // "yyyy-MM-dd HH:mm:ss", whole seconds: the form of datetime columns.
    static std::string ToSql(const KVKit::DateTime& date);
    // Reads a datetime column; the result is a local date with the system zone's offset.
    static std::optional<KVKit::DateTime> ParseSql(std::string_view text);
    static bool IsValid(const KVKit::DateTime& date);
};

}  // namespace Quintara::Persistence

/*
 * Converts dates to and from two text forms, ISO with an optional zone and the plain SQL column
 * form. Both readers trim the text and share one strict left-to-right parser, which moves a
 * position through it and ends with a range check of the finished date. The SQL form carries no
 * zone, so its reader adds the system zone's offset afterwards.
 */
#include "persistence/json/DateTimeText.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace Quintara::Persistence {
namespace {

// month must be 1 to 12, since it indexes the table. Under the Gregorian rule 2000 is a leap year
// and 1900 is not.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

// Unix-epoch day number of a civil date (proleptic Gregorian).
int64_t UnixDays(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end of a year. For 1970-01-01
    // this gives y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is
    // 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int LocalOffsetMinutesAt(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

// Reads exactly count digits; pos moves only on success, while value may already have changed on
// failure.
bool ReadDigits(std::string_view s, size_t& pos, int count, int& value) {
    if (pos + count > s.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<KVKit::DateTime> Parse(std::string_view s, bool allowZone) {
    KVKit::DateTime d;
    size_t pos = 0;
    if (!ReadDigits(s, pos, 4, d.Year) || !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, d.Month) ||
        !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, d.Day))
        return std::nullopt;
    if (!(Expect(s, pos, 'T') || Expect(s, pos, ' '))) return std::nullopt;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (!ReadDigits(s, pos, 2, d.Hour) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, d.Minute) ||
        !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, d.Second))
        return std::nullopt;
    if (Expect(s, pos, '.')) {
        int digits = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // Ticks has seven decimal places. Further digits are read but dropped without
            // rounding, and shorter fractions are padded below: ".5" becomes 5000000.
            if (digits < 7) {
                d.Ticks = d.Ticks * 10 + (s[pos] - '0');
                ++digits;
            }
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        for (; digits < 7; ++digits) d.Ticks *= 10;
    }
    // Without allowZone a trailing "Z" or offset stays unread, and the end-of-text check below
    // rejects the date.
    if (allowZone) {
        while (pos < s.size() && s[pos] == ' ') ++pos;
        if (Expect(s, pos, 'Z')) {
            d.Kind = KVKit::DateTimeKind::Utc;
        } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            const int sign = s[pos] == '-' ? -1 : 1;
            ++pos;
            int oh, om;
            if (!ReadDigits(s, pos, 2, oh) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, om) || oh > 14 || om > 59)
                return std::nullopt;
            d.Kind = KVKit::DateTimeKind::Local;
            // The sign covers the minutes too: "-05:30" gives -330.
            d.OffsetMinutes = sign * (oh * 60 + om);
        }
    }
    // The digits were read without range checks, so a date such as 2023-02-30 is refused only
    // here.
    if (pos != s.size() || !DateTimeText::IsValid(d)) return std::nullopt;
    return d;
}

}  // namespace

// The month test must come before DaysInMonth, which uses the month as an index. Kind and offset
// are not checked.
bool DateTimeText::IsValid(const KVKit::DateTime& d) {
    return d.Year >= 1 && d.Year <= 9999 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 &&
           d.Day <= DaysInMonth(d.Year, d.Month) && d.Hour >= 0 && d.Hour <= 23 && d.Minute >= 0 && d.Minute <= 59 &&
           d.Second >= 0 && d.Second <= 59 && d.Ticks >= 0 && d.Ticks <= 9'999'999;
}

std::string DateTimeText::ToIso(const KVKit::DateTime& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second);
    std::string out = buf;
    if (d.Ticks != 0) {
        // Padding to seven digits keeps the leading zeros: 1230 ticks become "0001230" and then
        // ".000123".
        std::snprintf(buf, sizeof buf, "%07d", d.Ticks);
        std::string fraction = buf;
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        out += '.' + fraction;
    }
    if (d.Kind == KVKit::DateTimeKind::Utc) {
        out += 'Z';
    } else if (d.Kind == KVKit::DateTimeKind::Local) {
        // The sign is printed separately, so hours and minutes are taken from the absolute value:
        // -330 gives "-05:30".
        const int off = d.OffsetMinutes < 0 ? -d.OffsetMinutes : d.OffsetMinutes;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", d.OffsetMinutes < 0 ? '-' : '+', off / 60 % 100, off % 60);
        out += buf;
    }
    return out;
}

std::optional<KVKit::DateTime> DateTimeText::ParseIso(std::string_view text) { return Parse(Trim(text), true); }

// Writes the clock fields as they stand, with no zone conversion; fraction, kind and offset are
// left out.
std::string DateTimeText::ToSql(const KVKit::DateTime& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second);
    return buf;
}

std::optional<KVKit::DateTime> DateTimeText::ParseSql(std::string_view text) {
    auto parsed = Parse(Trim(text), false);
    if (!parsed) return std::nullopt;
    // Seconds since the epoch with the clock fields read as if they were UTC: 1970-01-02 01:00:00
    // gives 86400 + 3600 = 90000.
    const int64_t wall =
        UnixDays(parsed->Year, static_cast<unsigned>(parsed->Month), static_cast<unsigned>(parsed->Day)) * 86400 +
        parsed->Hour * 3600 + parsed->Minute * 60 + parsed->Second;
    parsed->Kind = KVKit::DateTimeKind::Local;
    parsed->OffsetMinutes = LocalOffsetMinutesAt(wall);
    return parsed;
}

}  // namespace Quintara::Persistence

/*
 * Expands composite format strings such as "{0,8:F2}" by parsing the items, formatting the chosen
 * argument and padding the result. Format and FormatValue both go through FormatArgument, which
 * sends dates to FormatDate and numbers through ToNumber to FormatNumber. Each of those two picks
 * between a one-letter preset and a custom pattern; date presets are themselves custom patterns
 * run by CustomDate. The helpers share no mutable state, and errors they detect in a format leave
 * as a FormatException, so a caller gets no partial text.
 */
#include "framework/util/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "framework/errors/FormatException.h"

namespace KVKit {
namespace {

// Two digits of precision at most keep the %e and %G output below within their 512-byte buffers.
constexpr int kMaxPrecision = 99;
// Bounds the padding that a single item can ask for, and is tested after every digit so that the
// running value cannot overflow.
constexpr int kMaxAlignment = 100000;

[[noreturn]] void Fail(const std::string& message) { throw FormatException(message); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- numbers -------------------------------------------------------------------------------

// A number reduced to what the printers need: sign, and either an exact integer or a double.
struct Number {
    bool isInteger = false;
    // Also true for a floating-point -0.0, and false for NaN; the printers decide whether a zero
    // result keeps its sign.
    bool negative = false;
    // The absolute value, unsigned so that it can also hold that of the lowest long long.
    unsigned long long magnitude = 0;  // integers
    double value = 0;                  // floating point (signed)
    // RoundTrip narrows such a value back to float before printing, so 0.1f gives "0.1" and not
    // "0.10000000149011612".
    bool isFloat = false;              // single precision origin, for round-trip printing
};

// Builds the text from the right, putting a comma after every third digit: "1234567" gives
// "1,234,567". The test on i prevents a leading comma when the length is a multiple of three, as
// in "123".
std::string Group(const std::string& digits) {
    std::string out;
    int count = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        if (++count % 3 == 0 && i > 0) out.insert(out.begin(), ',');
    }
    return out;
}

// Expects a value without sign, since callers add the minus themselves once they know whether the
// rounded digits are all zero.
std::string Fixed(double magnitude, int precision) {
    // The largest double has 309 integer digits, which leaves room for the point and 201 fraction
    // digits; a custom pattern with more places can take the heap path.
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", precision, magnitude);
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) {
        // Very large magnitudes: fall back to a heap buffer of the exact size.
        std::string big(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", precision, magnitude)) + 1, '\0');
        std::snprintf(big.data(), big.size(), "%.*f", precision, magnitude);
        // Drops the terminating zero, for which snprintf needed the extra character.
        big.pop_back();
        return big;
    }
    return std::string(buffer, static_cast<size_t>(n));
}

// With a precision of 0 there is no point in the text: the whole of it becomes intPart and
// fracPart is empty.
void SplitFixed(const std::string& fixed, std::string& intPart, std::string& fracPart) {
    auto dot = fixed.find('.');
    intPart = fixed.substr(0, dot);
    fracPart = dot == std::string::npos ? std::string() : fixed.substr(dot + 1);
}

// True for an empty text as well, which the zero checks rely on when there is no fraction.
bool AllZero(const std::string& digits) { return digits.find_first_not_of('0') == std::string::npos; }

// Shortest text that reads back as the same value; scientific outside 1e-4 .. 1e15 ("1E+15", "1E-05").
std::string RoundTrip(double value, bool isFloat) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    // Without a precision argument to_chars yields the shortest digits that read back exactly. The
    // scientific form gives digits and exponent separately, from which the layout is rebuilt
    // below.
    auto result = isFloat ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                          std::chars_format::scientific)
                          : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, result.ptr);
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    // The 'e' is certain to be there, because NaN, the infinities and zero have returned above.
    auto e = sci.find('e');
    int exponent = std::atoi(sci.c_str() + e + 1);
    // The significant digits without the point: 1234.5 arrives as "1.2345e+03" and leaves digits
    // "12345" with exponent 3.
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (IsDigit(sci[i])) digits += sci[i];
    std::string out;
    if (exponent >= 15 || exponent < -4) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    } else if (exponent >= 0) {
        // The integer part needs exponent + 1 digits. 1200 has digits "12" and exponent 3, so two
        // zeros are appended; 1234.5 has five digits, so the point goes after the fourth.
        if (digits.size() <= static_cast<size_t>(exponent) + 1) {
            out = digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
        } else {
            out = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                  digits.substr(static_cast<size_t>(exponent) + 1);
        }
    } else {
        // 0.0012 has digits "12" and exponent -3, so two zeros go between the point and the
        // digits.
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return negative ? "-" + out : out;
}

// Rewrites the exponent of the C output, which has at least two digits, to the wanted minimum:
// 1234.5 with precision 2 is printed as "1.23e+03" and becomes "1.23E+003" for three digits.
std::string Scientific(double magnitude, int precision, char letter, int minExponentDigits) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
    std::string s(buffer);
    auto e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string expDigits = std::to_string(std::abs(exponent));
    while (static_cast<int>(expDigits.size()) < minExponentDigits) expDigits.insert(expDigits.begin(), '0');
    return s.substr(0, e) + letter + (exponent < 0 ? '-' : '+') + expDigits;
}

std::string WithSign(bool negative, const std::string& body) { return negative ? "-" + body : body; }

// Prints one preset. A precision of -1 means that none was written, which lets each case choose
// its default and still tell "F" (two places) from "F0" (none).
std::string StandardNumber(const Number& n, char letter, int precision) {
    bool upper = letter >= 'A' && letter <= 'Z';
    char kind = static_cast<char>(upper ? letter : letter - 'a' + 'A');
    double magnitude = n.isInteger ? static_cast<double>(n.magnitude) : std::fabs(n.value);
    // Comes before the switch, so NaN and the infinities give their names under any letter, even
    // 'D' and 'X', which otherwise refuse floating-point values.
    if (!n.isInteger && (std::isnan(n.value) || std::isinf(n.value))) return RoundTrip(n.value, n.isFloat);
    switch (kind) {
        case 'D': {
            if (!n.isInteger) Fail("Format specifier 'D' needs an integer value.");
            std::string digits = std::to_string(n.magnitude);
            // The cast keeps the comparison signed; unsigned, the -1 of a missing precision would
            // count as huge. Zeros go in before the sign is added, so -42 under "D5" is "-00042".
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return WithSign(n.negative, digits);
        }
        case 'X': {
            if (!n.isInteger) Fail("Format specifier 'X' needs an integer value.");
            unsigned long long bits =
                n.negative ? static_cast<unsigned long long>(-static_cast<long long>(n.magnitude)) : n.magnitude;
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, upper ? "%llX" : "%llx", bits);
            std::string digits(buffer);
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            // No sign is added, because a negative value already shows as its 64-bit two's
            // complement: -1 gives sixteen F's.
            return digits;
        }
        case 'F':
        case 'N': {
            int p = precision < 0 ? 2 : precision;
            std::string intPart, fracPart;
            // Integers keep their own digits instead of passing through a double, which cannot
            // hold every integer above 2^53.
            if (n.isInteger) {
                intPart = std::to_string(n.magnitude);
                fracPart = std::string(static_cast<size_t>(p), '0');
            } else {
                SplitFixed(Fixed(magnitude, p), intPart, fracPart);
            }
            // Judged on the rounded digits: -0.001 under "F2" becomes "0.00", and the minus is
            // dropped.
            bool zero = AllZero(intPart) && AllZero(fracPart);
            if (kind == 'N') intPart = Group(intPart);
            std::string body = fracPart.empty() ? intPart : intPart + "." + fracPart;
            return WithSign(n.negative && !zero, body);
        }
        case 'P': {
            int p = precision < 0 ? 2 : precision;
            std::string intPart, fracPart;
            // Scaled before rounding, so 0.1234 gives "12.34 %" with the default two places.
            SplitFixed(Fixed(magnitude * 100.0, p), intPart, fracPart);
            std::string body = Group(intPart) + (fracPart.empty() ? "" : "." + fracPart) + " %";
            return WithSign(n.negative && !(AllZero(intPart) && AllZero(fracPart)), body);
        }
        case 'E': {
            int p = precision < 0 ? 6 : precision;
            return WithSign(n.negative, Scientific(magnitude, p, upper ? 'E' : 'e', 3));
        }
        case 'G':
        case 'R': {
            // An integer is printed in full; a precision given with 'G' or 'R' has no effect on
            // it.
            if (n.isInteger) return WithSign(n.negative, std::to_string(n.magnitude));
            // "G0" counts as no precision and takes the shortest exact form, as does 'R' with any
            // precision.
            if (kind == 'R' || precision <= 0) return RoundTrip(n.value, n.isFloat);
            char buffer[512];
            std::snprintf(buffer, sizeof buffer, "%.*G", precision, magnitude);
            std::string s(buffer);
            // The C output has an upper-case 'E' whatever letter was asked for, so the exponent is
            // rebuilt: 1234567.0 under "g3" turns from "1.23E+06" into "1.23e+06".
            auto e = s.find('E');
            if (e != std::string::npos) {
                int exponent = std::atoi(s.c_str() + e + 1);
                char exp[16];
                std::snprintf(exp, sizeof exp, "%c%c%02d", upper ? 'E' : 'e', exponent < 0 ? '-' : '+',
                              std::abs(exponent));
                s = s.substr(0, e) + exp;
            }
            return WithSign(n.negative, s);
        }
        default:
            Fail(std::string("Unknown format specifier '") + letter + "'.");
    }
}

// Custom numeric patterns: '0' and '#' digit places, '.', ',' (grouping between digit places,
// scaling by 1000 right before the point), '%' (times 100), quoted or escaped literals.
std::string CustomNumber(const Number& n, std::string_view pattern) {
    // Works in two passes: the loop reduces the pattern to place counts, flags and the literal
    // text around the number, then the code after it produces digits to fit those counts.
    std::string prefix, suffix;
    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0;
    bool seenPlace = false, seenPoint = false, grouping = false, percent = false;
    // The meaning of a comma depends on what follows, so it waits here. A later digit place turns
    // it into grouping, as in "#,##0"; the point or the end of the pattern makes it a division by
    // 1000, so "0,," shows 5000000 as "5".
    int pendingCommas = 0, scaleCommas = 0;
    bool firstZeroSeen = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        std::string literal;
        bool isLiteral = false;
        if (c == '\'' || c == '"') {
            auto close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) Fail("Unterminated quoted text in number format.");
            literal = std::string(pattern.substr(i + 1, close - i - 1));
            i = close;
            isLiteral = true;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) Fail("Escape character at the end of a number format.");
            literal = std::string(1, pattern[++i]);
            isLiteral = true;
        } else if (c == '0' || c == '#') {
            if (pendingCommas > 0 && !seenPoint && seenPlace) grouping = true;
            pendingCommas = 0;
            seenPlace = true;
            if (!seenPoint) {
                ++intPlaces;
                if (c == '0') firstZeroSeen = true;
                // From the first '0' onwards every integer place is mandatory, '#' included: "0##"
                // shows 5 as "005".
                if (firstZeroSeen) ++minInt;
            } else {
                ++fracPlaces;
                // Records the position of the last '0', so that "0.#0" requires both places.
                if (c == '0') minFrac = fracPlaces;
            }
        } else if (c == '.') {
            if (!seenPoint) {
                scaleCommas += pendingCommas;
                pendingCommas = 0;
                seenPoint = true;
                // The point alone also ends the prefix, so literals after it go behind the number.
                // A second point is ignored.
                seenPlace = true;
            }
        } else if (c == ',') {
            // A comma before the first place or after the point has no effect.
            if (seenPlace && !seenPoint) ++pendingCommas;
        } else if (c == '%') {
            // The sign both scales the value and is printed where it stands in the prefix or
            // suffix.
            percent = true;
            literal = "%";
            isLiteral = true;
        } else {
            literal = std::string(1, c);
            isLiteral = true;
        }
        // A literal after the first place goes to the suffix, even when more places follow it in
        // the pattern.
        if (isLiteral) (seenPlace ? suffix : prefix) += literal;
    }
    if (!seenPoint) scaleCommas += pendingCommas;

    std::string intPart, fracPart;
    bool negative = n.negative;
    // Unscaled integers keep exact digits; percent and scaling need a fraction and therefore go
    // through a double.
    if (n.isInteger && !percent && scaleCommas == 0) {
        intPart = std::to_string(n.magnitude);
    } else {
        // NaN and the infinities replace the whole output, literals included.
        if (!n.isInteger && (std::isnan(n.value) || std::isinf(n.value))) return RoundTrip(n.value, n.isFloat);
        double magnitude = n.isInteger ? static_cast<double>(n.magnitude) : std::fabs(n.value);
        if (percent) magnitude *= 100.0;
        for (int k = 0; k < scaleCommas; ++k) magnitude /= 1000.0;
        SplitFixed(Fixed(magnitude, fracPlaces), intPart, fracPart);
    }
    // Removes zeros from optional places only: 1.5 under "0.0#" is rounded to "1.50" and trimmed
    // to "1.5".
    while (static_cast<int>(fracPart.size()) > minFrac && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    // The exact integer path leaves the fraction empty, so its mandatory zeros are added here: 5
    // under "0.00" gives "5.00".
    if (static_cast<int>(fracPart.size()) < minFrac)
        fracPart.append(static_cast<size_t>(minFrac) - fracPart.size(), '0');
    bool zero = AllZero(intPart) && AllZero(fracPart);
    // Leading zeros beyond the '0' places are dropped ("#.##" of 0.5 is ".5").
    size_t firstNonZero = intPart.find_first_not_of('0');
    // Zero becomes an empty text here; the padding below brings it back under "0", while under "#"
    // nothing is printed.
    intPart = firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
    if (static_cast<int>(intPart.size()) < minInt) intPart.insert(0, static_cast<size_t>(minInt) - intPart.size(), '0');
    // Done after padding, so that added zeros are grouped too: 12 under "0,000" is first "0012",
    // then "0,012".
    if (grouping) intPart = Group(intPart);
    std::string body = intPart;
    if (!fracPart.empty()) body += "." + fracPart;
    // The minus stands before the literal prefix, so -5 under "$0" gives "-$5".
    return (negative && !zero ? "-" : "") + prefix + body + suffix;
}

// Handles the four numeric alternatives tested here. Another one would come out as a
// floating-point 0, so FormatArgument has to deal with text, bools and dates first.
Number ToNumber(const FormatArg::Value& v) {
    Number n;
    if (auto* i = std::get_if<long long>(&v)) {
        n.isInteger = true;
        n.negative = *i < 0;
        // Subtracting in unsigned arithmetic is defined for the lowest long long too, where
        // negating the signed value would overflow.
        n.magnitude = n.negative ? 0ULL - static_cast<unsigned long long>(*i) : static_cast<unsigned long long>(*i);
    } else if (auto* u = std::get_if<unsigned long long>(&v)) {
        n.isInteger = true;
        n.magnitude = *u;
    } else if (auto* f = std::get_if<float>(&v)) {
        n.value = *f;
        n.isFloat = true;
        // signbit also reports the sign of -0.0, which a comparison with 0 would miss.
        n.negative = std::signbit(n.value) && !std::isnan(n.value);
    } else if (auto* d = std::get_if<double>(&v)) {
        n.value = *d;
        n.negative = std::signbit(n.value) && !std::isnan(n.value);
    }
    return n;
}

std::string FormatNumber(const Number& n, std::string_view spec) {
    if (spec.empty()) {
        if (n.isInteger) return WithSign(n.negative, std::to_string(n.magnitude));
        return RoundTrip(n.value, n.isFloat);
    }
    // A letter followed by nothing but digits is a preset, as in "F2"; "0.00" or "F2x" is read as
    // a custom pattern.
    bool standard = ((spec[0] >= 'A' && spec[0] <= 'Z') || (spec[0] >= 'a' && spec[0] <= 'z'));
    for (size_t i = 1; standard && i < spec.size(); ++i) standard = IsDigit(spec[i]);
    if (!standard) return CustomNumber(n, spec);
    int precision = -1;
    if (spec.size() > 1) {
        // Tested before the conversion, so atoi sees two digits at most. The length decides, not
        // the value: "F007" is refused as well.
        if (spec.size() > 3) Fail("Format precision is too large: " + std::string(spec));
        precision = std::atoi(std::string(spec.substr(1)).c_str());
        if (precision > kMaxPrecision) Fail("Format precision is too large: " + std::string(spec));
    }
    return StandardNumber(n, spec[0], precision);
}

// ---- dates ---------------------------------------------------------------------------------

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Starts with Sunday because CustomDate indexes it directly with DayOfWeek, which therefore has to
// count from 0 on Sunday.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The width counts digits without the sign, so -5 at width 2 is "-05". Longer numbers are not cut.
std::string Padded(long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Form 1 gives plain hours, 2 two-digit hours and 3 hours with minutes: -330 becomes "-5", "-05"
// or "-05:30". Sign and size are separated first, so that the remainder is not negative.
std::string Offset(int minutes, int form) {
    char sign = minutes < 0 ? '-' : '+';
    int m = std::abs(minutes);
    std::string out(1, sign);
    if (form == 1) return out + std::to_string(m / 60);
    out += Padded(m / 60, 2);
    if (form == 3) out += ":" + Padded(m % 60, 2);
    return out;
}

// Reads the pattern as runs of one repeated character, whose length selects the form: "M" is the
// bare month number, "MM" two digits, "MMM" the first three letters and anything longer the full
// name.
std::string CustomDate(const DateTime& d, std::string_view pattern) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        int count = static_cast<int>(run);
        switch (c) {
            case 'y':
                // One or two letters show the year within its century, so 2005 is "5" under "y"
                // and "05" under "yy"; longer runs give the full year padded to the run's length.
                out += count <= 2 ? Padded(d.Year % 100, count) : Padded(d.Year, count);
                break;
            case 'M':
                if (count <= 2)
                    out += Padded(d.Month, count);
                else {
                    // A month outside 1 to 12 gives an empty name instead of reading past the
                    // table.
                    std::string name = (d.Month >= 1 && d.Month <= 12) ? kMonthNames[d.Month - 1] : "";
                    out += count == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'd':
                if (count <= 2)
                    out += Padded(d.Day, count);
                else {
                    std::string name = kDayNames[d.DayOfWeek()];
                    out += count == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'h': {
                int hour = d.Hour % 12;
                // The twelve-hour clock has no 0: hours 0 and 12 both show 12, and 13 shows 1.
                out += Padded(hour == 0 ? 12 : hour, count >= 2 ? 2 : 1);
                break;
            }
            case 'H':
                out += Padded(d.Hour, count >= 2 ? 2 : 1);
                break;
            case 'm':
                out += Padded(d.Minute, count >= 2 ? 2 : 1);
                break;
            case 's':
                out += Padded(d.Second, count >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                if (count > 7) Fail("Too many fraction digits in date format: " + std::string(pattern));
                // Ticks is treated as a seven-digit fraction of a second and cut, not rounded:
                // 50000 is padded to "0050000", and "fff" shows "005".
                std::string digits = Padded(d.Ticks, 7).substr(0, static_cast<size_t>(count));
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // With nothing left, a '.' written just before goes too.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                std::string mark = d.Hour < 12 ? "AM" : "PM";
                out += count == 1 ? mark.substr(0, 1) : mark;
                break;
            }
            case 'z': {
                // Dates of a kind other than Local print a zero offset here, whereas 'K' gives "Z"
                // for Utc and nothing for the remaining kinds.
                int minutes = d.Kind == DateTimeKind::Local ? d.OffsetMinutes : 0;
                out += Offset(minutes, count >= 3 ? 3 : count);
                break;
            }
            case 'K':
                // Every letter of the run prints the zone again, as there are no longer forms of
                // 'K'.
                for (int k = 0; k < count; ++k) {
                    if (d.Kind == DateTimeKind::Utc)
                        out += "Z";
                    else if (d.Kind == DateTimeKind::Local)
                        out += Offset(d.OffsetMinutes, 3);
                }
                break;
            case '\'':
            case '"': {
                auto close = pattern.find(c, i + 1);
                if (close == std::string_view::npos) Fail("Unterminated quoted text in date format.");
                out += pattern.substr(i + 1, close - i - 1);
                // Jumps past the closing quote; the continue avoids the shared step by run, which
                // measures repeated quotes and not the quoted text.
                i = close + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= pattern.size()) Fail("Escape character at the end of a date format.");
                out += pattern[i + 1];
                i += 2;
                continue;
            case '%':
                // "%d" marks a one-letter custom pattern; the sign itself prints nothing.
                i += 1;
                continue;
            default:
                // Other characters are copied for the whole run, separators such as '/' and ':'
                // included.
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

std::string FormatDate(const DateTime& d, std::string_view spec) {
    if (spec.empty()) spec = "G";
    // A lone character is looked up as a preset and fails when unknown. A single custom field
    // therefore needs the '%' mark: "d" is the short date, "%d" the day number.
    if (spec.size() == 1) {
        switch (spec[0]) {
            case 'd':
                return CustomDate(d, "MM/dd/yyyy");
            case 'D':
                return CustomDate(d, "dddd, dd MMMM yyyy");
            case 't':
                return CustomDate(d, "HH:mm");
            case 'T':
                return CustomDate(d, "HH:mm:ss");
            case 'g':
                return CustomDate(d, "MM/dd/yyyy HH:mm");
            case 'G':
                return CustomDate(d, "MM/dd/yyyy HH:mm:ss");
            case 's':
                return CustomDate(d, "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
            case 'o':
            case 'O':
                return CustomDate(d, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK");
            case 'u':
                return CustomDate(d, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
            case 'M':
            case 'm':
                return CustomDate(d, "MMMM dd");
            case 'Y':
            case 'y':
                return CustomDate(d, "yyyy MMMM");
            default:
                Fail(std::string("Unknown date format specifier '") + spec[0] + "'.");
        }
    }
    return CustomDate(d, spec);
}

// An empty argument prints nothing. Bools and texts ignore spec, so even a malformed one raises no
// error for them.
std::string FormatArgument(const FormatArg::Value& v, std::string_view spec) {
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* d = std::get_if<DateTime>(&v)) return FormatDate(*d, spec);
    return FormatNumber(ToNumber(v), spec);
}

}  // namespace

// Takes the same route as an item in Format, without alignment.
std::string TextFormat::FormatValue(const FormatArg& value, std::string_view spec) {
    return FormatArgument(value.Get(), spec);
}

std::string TextFormat::Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    const size_t n = format.size();
    // Captures i by reference, so the message gives the position reached when the check failed.
    // Fail throws, so the parser never continues after a call to it.
    auto malformed = [&](const char* why) {
        Fail(std::string("Input string was not in a correct format (") + why + " at position " + std::to_string(i) +
             "): \"" + std::string(format) + "\"");
    };
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            malformed("unmatched '}'");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Doubled braces have to be recognised before an item is opened, or "{{" would be reported
        // as a missing index.
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A format item: {index[,alignment][:format]}
        ++i;
        if (i >= n || !IsDigit(format[i])) malformed("expected an argument index");
        long long index = 0;
        while (i < n && IsDigit(format[i])) {
            index = index * 10 + (format[i] - '0');
            // Checked at each digit, which stops the parse long before the value could overflow.
            if (index > 1000000) malformed("argument index too large");
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        // Positive pads on the left, negative on the right, and 0 not at all: 42 is "   42" under
        // "{0,5}" and "42   " under "{0,-5}".
        long long alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || !IsDigit(format[i])) malformed("expected an alignment");
            while (i < n && IsDigit(format[i])) {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment > kMaxAlignment) malformed("alignment too large");
                ++i;
            }
            if (left) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string spec;
        if (i < n && format[i] == ':') {
            ++i;
            // The specifier runs to the first '}', even one inside quotes, and is passed on
            // without any unescaping.
            while (i < n && format[i] != '}') {
                if (format[i] == '{') malformed("'{' inside a format specifier");
                spec += format[i++];
            }
        }
        if (i >= n || format[i] != '}') malformed("unterminated format item");
        ++i;
        // The index is checked once the item is complete, so a syntax error within the item is
        // reported first. Two arguments allow the indexes 0 and 1.
        if (index >= static_cast<long long>(args.size()))
            Fail("Format item {" + std::to_string(index) + "} has no argument: " + std::to_string(args.size()) +
                 " given for \"" + std::string(format) + "\"");
        std::string text = FormatArgument(args[static_cast<size_t>(index)].Get(), spec);
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // The width is a minimum: longer text stays whole. The length counts bytes, so a
        // multi-byte UTF-8 character takes up more than one.
        if (text.size() < width) {
            if (alignment > 0)
                text.insert(0, width - text.size(), ' ');
            else
                text.append(width - text.size(), ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace KVKit

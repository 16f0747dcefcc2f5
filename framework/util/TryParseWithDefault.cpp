/*
 * Turns text into a number of the caller's type and gives back the caller's default where the text
 * does not qualify. Each public function passes straight to one template, which takes its result
 * type from the default's type, so trimming, sign and range rules are the same for integers and
 * floating point. No state is kept.
 */
#include "framework/util/TryParseWithDefault.h"

#include <charconv>
#include <cmath>

namespace KVKit {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

template <class T>
T Parse(std::string_view text, T defaultValue) {
    // After this the text must match to its last character: " 42 " gives 42, while "42px" stops at
    // "p" and gives the default.
    text = Trim(text);
    // from_chars rejects a leading plus sign, so it is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return defaultValue;
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) return defaultValue;
    // from_chars also reads "inf" and "nan"; these count as not a number here.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return defaultValue;
    return value;
}

}  // namespace

std::int16_t TryParseWithDefault::ToInt16(std::string_view v, std::int16_t d) { return Parse(v, d); }
std::int32_t TryParseWithDefault::ToInt32(std::string_view v, std::int32_t d) { return Parse(v, d); }
std::int64_t TryParseWithDefault::ToInt64(std::string_view v, std::int64_t d) { return Parse(v, d); }
std::uint16_t TryParseWithDefault::ToUInt16(std::string_view v, std::uint16_t d) { return Parse(v, d); }
std::uint32_t TryParseWithDefault::ToUInt32(std::string_view v, std::uint32_t d) { return Parse(v, d); }
std::uint64_t TryParseWithDefault::ToUInt64(std::string_view v, std::uint64_t d) { return Parse(v, d); }
float TryParseWithDefault::ToSingle(std::string_view v, float d) { return Parse(v, d); }
double TryParseWithDefault::ToDouble(std::string_view v, double d) { return Parse(v, d); }
long double TryParseWithDefault::ToDecimal(std::string_view v, long double d) { return Parse(v, d); }
// The byte types select from_chars' integer overloads, so "65" gives 65, not a character, and
// "256" is out of range.
std::uint8_t TryParseWithDefault::ToByte(std::string_view v, std::uint8_t d) { return Parse(v, d); }
std::int8_t TryParseWithDefault::ToSByte(std::string_view v, std::int8_t d) { return Parse(v, d); }

}  // namespace KVKit

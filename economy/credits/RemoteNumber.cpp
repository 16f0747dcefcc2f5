/*
 * Reads a JSON value as a double: a number is taken directly, a string goes through from_chars,
 * and both paths end at the same finiteness check.
 */
#include "economy/credits/RemoteNumber.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace Quintara::Economy::RemoteNumber {

std::optional<double> Read(const nlohmann::json& value) {
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        const char* begin = text.data();
        const char* end = begin + text.size();
        // "+5" reads as 5, while "+-5" keeps its plus and so fails below.
        if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;  // from_chars takes no plus
        const auto [ptr, ec] = std::from_chars(begin, end, number, std::chars_format::general);
        if (begin == end || ec != std::errc() || ptr != end) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // from_chars accepts "inf" and "nan" as text, so they are refused here.
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace Quintara::Economy::RemoteNumber

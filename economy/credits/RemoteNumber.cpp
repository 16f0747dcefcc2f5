/*
 * Turns loosely typed JSON values into numbers, flags and 32-bit integers. The two Read functions
 * judge a single value and answer nothing when it does not fit. The record functions look the
 * field up first, so an absent field gives a default while a present but unreadable one throws.
 */
#include "economy/credits/RemoteNumber.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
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
        // A second sign stays an error: "+5" reads as 5, but "+-5" keeps its plus and fails.
        if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;  // from_chars takes no plus
        const auto [ptr, ec] = std::from_chars(begin, end, number, std::chars_format::general);
        // The ptr check refuses trailing characters, so "12abc" does not read as 12.
        if (begin == end || ec != std::errc() || ptr != end) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // from_chars accepts "inf" and "nan"; they stop here.
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace Quintara::Economy::RemoteNumber

namespace Quintara::Economy::RemoteFlag {

std::optional<bool> Read(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value == "true" || value == "True") return true;
    if (value == "false" || value == "False") return false;
    return std::nullopt;
}

}  // namespace Quintara::Economy::RemoteFlag

namespace Quintara::Economy::RemoteRecord {

bool Flag(const nlohmann::json& record, const char* field) {
    const auto it = record.find(field);
    if (it == record.end()) return false;
    if (const auto flag = RemoteFlag::Read(*it)) return *flag;
    throw std::invalid_argument(field);
}

std::int32_t Whole(const nlohmann::json& record, const char* field) {
    const auto it = record.find(field);
    if (it == record.end()) return 0;
    const auto number = RemoteNumber::Read(*it);
    // The range is checked before the cast, which is undefined for a double outside the target
    // type. "50" gives 50; 2.5 and 3000000000 throw.
    if (!number || std::trunc(*number) != *number || std::abs(*number) > 2147483647.0)
        throw std::invalid_argument(field);
    return static_cast<std::int32_t>(*number);
}

}  // namespace Quintara::Economy::RemoteRecord

/*
 * Holds one analytics key with its value as text or number; the constructors turn each argument
 * type into one of those two forms.
 */
#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "framework/analytics/ParameterType.h"

namespace KVKit {

// One analytics parameter: a key with a text or a number. Missing texts are sent as "null";
// flags and integer counters are sent as numbers (1 or 0 for flags).
struct AnalyticsParameter {
    // Without this overload a string literal would pick the bool constructor, since pointer to
    // bool is a built-in conversion and beats the one to std::string.
    AnalyticsParameter(std::string key, const char* text)
        : parameterType(ParameterType::STRING),
          parameterKey(std::move(key)),
          parameterValue(std::string(text ? text : "null")) {}
    AnalyticsParameter(std::string key, std::string text)
        : parameterType(ParameterType::STRING), parameterKey(std::move(key)), parameterValue(std::move(text)) {}
    AnalyticsParameter(std::string key, const std::optional<std::string>& text)
        : AnalyticsParameter(std::move(key), text ? *text : std::string("null")) {}
    AnalyticsParameter(std::string key, double number)
        : parameterType(ParameterType::DOUBLE), parameterKey(std::move(key)), parameterValue(number) {}
    // Without this template an int would be ambiguous between double and bool. Integers beyond
    // 2^53 may lose their last digits as a double.
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) AnalyticsParameter(std::string key, I number)
        : AnalyticsParameter(std::move(key), static_cast<double>(number)) {}
    AnalyticsParameter(std::string key, bool flag) : AnalyticsParameter(std::move(key), flag ? 1.0 : 0.0) {}

    ParameterType parameterType;
    std::string parameterKey;
    std::variant<std::string, double> parameterValue;

    // Null for a number; otherwise it points into this parameter and lives no longer than it.
    const std::string* Text() const { return std::get_if<std::string>(&parameterValue); }
    std::optional<double> Number() const {
        if (auto* n = std::get_if<double>(&parameterValue)) return *n;
        return std::nullopt;
    }

    bool operator==(const AnalyticsParameter&) const = default;
};

}  // namespace KVKit

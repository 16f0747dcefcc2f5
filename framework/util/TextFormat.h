#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/time/DateTime.h"

namespace KVKit {

// One argument of a composite format: null, flag, integer, floating point, text or date.
// Enumerations print their name when a ToString(enum) overload is visible, else their number.
class FormatArg {
public:
    using Value =
        std::variant<std::monostate, bool, long long, unsigned long long, float, double, std::string, DateTime>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(char value) : value_(std::string(1, value)) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>) FormatArg(I value) {
        if constexpr (std::is_signed_v<I>)
            value_ = static_cast<long long>(value);
        else
            value_ = static_cast<unsigned long long>(value);
    }
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(const char* value) {
        if (value) value_ = std::string(value);
    }
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const std::string& value) : value_(value) {}
    FormatArg(const DateTime& value) : value_(value) {}
    template <class E>
    requires std::is_enum_v<E> FormatArg(E value) {
        if constexpr (requires { std::string(ToString(value)); })
            value_ = std::string(ToString(value));
        else
            value_ = static_cast<long long>(value);
    }

    const Value& Get() const { return value_; }

private:
    Value value_;
};

// Composite formatting in the invariant culture: "{index[,alignment][:format]}" items, "{{" and "}}"
// for literal braces. Numbers take the standard specifiers D, E, F, G, N, P, R, X (with a precision,
// "D2", "N0") or custom patterns ("0.0", "#,##0.00", "00%"); dates take custom patterns
// ("hh:mm:ss.fff", "yyyy-MM-ddTHH:mm:ss", "K") or the standard letters d D t T g G s o u M Y.
// A malformed string, an unknown specifier or an item without an argument throws FormatException.
class TextFormat {
public:
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
        return Format(format, std::span<const FormatArg>(args.data(), args.size()));
    }

    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        const std::array<FormatArg, sizeof...(Args)> packed{FormatArg(args)...};
        return Format(format, std::span<const FormatArg>(packed.data(), packed.size()));
    }

    // One value with one format specifier, as a format item "{0:spec}" would print it.
    static std::string FormatValue(const FormatArg& value, std::string_view spec);
};

}  // namespace KVKit

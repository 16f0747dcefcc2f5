#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "framework/time/DateTime.h"
#include "persistence/json/DateTimeText.h"

namespace Quintara::Persistence {

// One value bound to a "?" placeholder of a statement: null, an integer, a real or a text.
// Booleans and enumerations become integers, dates their "yyyy-MM-dd HH:mm:ss" text.
class SqlValue {
public:
    using Storage = std::variant<std::monostate, int64_t, double, std::string>;

    SqlValue() = default;
    SqlValue(bool v) : value_(static_cast<int64_t>(v ? 1 : 0)) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) SqlValue(I v) : value_(static_cast<int64_t>(v)) {}
    template <class E>
    requires std::is_enum_v<E> SqlValue(E v) : value_(static_cast<int64_t>(v)) {}
    SqlValue(double v) : value_(v) {}
    SqlValue(float v) : value_(static_cast<double>(v)) {}
    SqlValue(std::string v) : value_(std::move(v)) {}
    SqlValue(const char* v) : value_(std::string(v)) {}
    SqlValue(std::string_view v) : value_(std::string(v)) {}
    SqlValue(const KVKit::DateTime& v) : value_(DateTimeText::ToSql(v)) {}

    const Storage& Value() const { return value_; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }

private:
    Storage value_;
};

}  // namespace Quintara::Persistence

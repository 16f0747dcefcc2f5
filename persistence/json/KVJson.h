/*
 * Converts C++ values to JSON text and back, choosing the form at compile time from the static
 * type. WriteJson walks a value and drives a JsonWriter; ReadJson walks a parsed JsonValue and
 * fills a variable the caller supplies. Both recurse through containers, optionals, shared
 * pointers and classes that list their members. Input of an unsuitable kind or out of range raises
 * JsonConversionError, and members filled before the throw keep their new values.
 */
#pragma once
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/time/DateTime.h"
#include "persistence/json/DateTimeText.h"
#include "persistence/json/JsonValue.h"
#include "persistence/json/JsonWriter.h"

namespace Quintara::Persistence {

// A JSON value that cannot be turned into the requested type.
class JsonConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Member names of an enumeration, written and read by name. Specialise for each stored enum:
//   template <> struct EnumNames<Colour> {
//       static constexpr const char* FullName = "Game.Colour";
//       static constexpr std::pair<Colour, const char*> Names[] = {{Colour::Red, "Red"}, ...};
//   };
template <class E>
struct EnumNames;

// The primary EnumNames template is only declared, so an enum without a specialisation fails this
// check quietly and is written as a number. A specialisation has to be visible before the enum is
// first serialized.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::Names;
};

// One serialized member: its name in JSON (the declared name, or another given in its place)
// and the member it reads and writes. A class lists its serialized members in order with
//   static auto JsonMembers() { return std::make_tuple(Persistence::JsonField("name", &T::Name), ...); }
template <class T, class M>
struct JsonMemberRef {
    // Only the pointer is kept, so the text must outlive the reference; a string literal does.
    const char* Name;
    M T::*Pointer;
};
template <class T, class M>
constexpr JsonMemberRef<T, M> JsonField(const char* name, M T::*pointer) {
    return {name, pointer};
}

template <class T>
concept JsonObject = requires {
    T::JsonMembers();
};

namespace JsonDetail {
// These traits match the exact template only: a class derived from std::vector is not taken for a
// list.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsDuration : std::false_type {};
template <class R, class P>
struct IsDuration<std::chrono::duration<R, P>> : std::true_type {};
// Time spans are stored as counts of 100-nanosecond ticks.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
// Depends on a template parameter, so a static_assert using it fires only when its branch is
// really instantiated, not whenever the header is read.
template <class>
inline constexpr bool AlwaysFalse = false;

inline const char* KindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Bool:
            return "a boolean";
        case JsonValue::Kind::Integer:
            return "an integer";
        case JsonValue::Kind::Real:
            return "a real number";
        case JsonValue::Kind::String:
            return "a string";
        case JsonValue::Kind::Array:
            return "an array";
        case JsonValue::Kind::Object:
            return "an object";
    }
    return "a value";
}

// Being noreturn, it can end a switch case in a function that must return a value, as in
// IntegerFrom.
[[noreturn]] inline void Mismatch(const JsonValue& j, const char* target) {
    throw JsonConversionError(std::string("Cannot convert ") + KindName(j.GetKind()) + " to " + target);
}

// The first match wins: if two names share one value, the earlier one is written, though both can
// be read. A value that is not listed gives null, and the caller then falls back to the number.
template <class E>
const char* EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::Names)
        if (v == value) return name;
    return nullptr;
}

// The comparison is exact and case-sensitive, so "sly" does not find "Sly".
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::Names)
        if (name == n) return v;
    return std::nullopt;
}

template <class I>
I IntegerFrom(const JsonValue& j) {
    auto fits = [](auto v) {
        if constexpr (std::is_signed_v<I>) {
            return v >= static_cast<decltype(v)>(std::numeric_limits<I>::min()) &&
                   v <= static_cast<decltype(v)>(std::numeric_limits<I>::max());
        } else {
            return v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<I>::max();
        }
    };
    switch (j.GetKind()) {
        case JsonValue::Kind::Null:
            return 0;
        case JsonValue::Kind::Bool:
            return j.AsBool() ? 1 : 0;
        case JsonValue::Kind::Integer:
            if (!fits(j.AsInteger())) throw JsonConversionError("Value was either too large or too small");
            return static_cast<I>(j.AsInteger());
        case JsonValue::Kind::Real: {
            // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5
            // gives 4.
            const double r = std::nearbyint(j.AsReal());
            // The order matters: casting NaN, an infinity or a value outside int64_t is undefined,
            // so the earlier tests must stop those before the cast. 9.2e18 lies just below 2^63,
            // about 9.223e18.
            if (!std::isfinite(r) || r < -9.2e18 || r > 9.2e18 || !fits(static_cast<int64_t>(r)))
                throw JsonConversionError("Value was either too large or too small");
            return static_cast<I>(static_cast<int64_t>(r));
        }
        case JsonValue::Kind::String: {
            const std::string& s = j.AsString();
            int64_t v = 0;
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            // The whole text has to be a number. from_chars skips no blanks and takes no plus
            // sign, so " 12", "+12", "12a" and an empty string all throw.
            if (ec != std::errc() || p != s.data() + s.size() || !fits(v))
                throw JsonConversionError("Could not convert string to integer: " + s);
            return static_cast<I>(v);
        }
        default:
            Mismatch(j, "an integer");
    }
}
}  // namespace JsonDetail

template <class T>
void WriteJson(JsonWriter& w, const T& v) {
    using namespace JsonDetail;
    // Has to come before the integral branch, because bool is an integral type too and would be
    // written as 1 or 0.
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        // A compile-time test of its own, so that EnumName is not instantiated for an enum without
        // a name table.
        if constexpr (NamedEnum<T>) {
            if (const char* name = EnumName(v)) {
                w.String(name);
                return;
            }
        }
        w.Integer(static_cast<int64_t>(v));  // a value without a name goes as its number
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            w.Integer(v);
        else
            w.Unsigned(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Real(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(v);
    } else if constexpr (std::is_same_v<T, KVKit::DateTime>) {
        w.Date(v);
    } else if constexpr (IsDuration<T>::value) {
        // Ninety seconds become 900000000. Anything finer than a tick is cut off toward zero.
        w.Integer(std::chrono::duration_cast<Ticks>(v).count());
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        // The pointed-to value is written in full wherever it occurs, so sharing is lost in the
        // text, and objects that point back to themselves would recurse without end.
        if (v)
            WriteJson(w, *v);
        else
            w.Null();
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        for (const auto& item : v) WriteJson(w, item);
        w.EndArray();
    } else if constexpr (IsMap<T>::value) {
        using K = typename T::key_type;
        w.BeginObject();
        // Follows the map's own key order, not the order of insertion.
        for (const auto& [key, value] : v) {
            if constexpr (std::is_same_v<K, std::string>) {
                w.Key(key);
            } else if constexpr (NamedEnum<K>) {
                const char* name = EnumName(key);
                w.Key(name ? std::string(name) : std::to_string(static_cast<int64_t>(key)));
            } else if constexpr (std::is_integral_v<K>) {
                // JSON keys are strings, so an int key 5 becomes "5"; the string case of
                // IntegerFrom turns it back.
                w.Key(std::to_string(key));
            } else {
                static_assert(AlwaysFalse<K>, "unsupported map key");
            }
            WriteJson(w, value);
        }
        w.EndObject();
    } else if constexpr (JsonObject<T>) {
        w.BeginObject();
        // The comma fold runs strictly left to right, which puts each key directly before its
        // value and keeps the members in the order of the tuple.
        std::apply([&](const auto&... m) { ((w.Key(m.Name), WriteJson(w, v.*(m.Pointer))), ...); }, T::JsonMembers());
        w.EndObject();
    } else {
        static_assert(AlwaysFalse<T>, "type has no JSON form");
    }
}

// Fills v in place. Null resets most types to zero or empty, but leaves a class with JsonMembers
// as it was, so a caller that wants defaults must pass a fresh object.
template <class T>
void ReadJson(const JsonValue& j, T& v) {
    using namespace JsonDetail;
    using Kind = JsonValue::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        switch (j.GetKind()) {
            case Kind::Null:
                v = false;
                break;
            case Kind::Bool:
                v = j.AsBool();
                break;
            case Kind::Integer:
                v = j.AsInteger() != 0;
                break;
            case Kind::Real:
                v = j.AsReal() != 0;
                break;
            case Kind::String:
                // Only these spellings count; the string "1" is refused although the number 1 is
                // accepted.
                if (j.AsString() == "true" || j.AsString() == "True")
                    v = true;
                else if (j.AsString() == "false" || j.AsString() == "False")
                    v = false;
                else
                    Mismatch(j, "a boolean");
                break;
            default:
                Mismatch(j, "a boolean");
        }
    } else if constexpr (std::is_enum_v<T>) {
        if (j.GetKind() == Kind::String) {
            if constexpr (NamedEnum<T>) {
                if (auto named = EnumFromName<T>(j.AsString())) {
                    v = *named;
                    return;
                }
            }
            // A string has to be a listed name: "1" in quotes is refused, while the bare number 1
            // is read by the line below.
            throw JsonConversionError("Requested value '" + j.AsString() + "' was not found");
        }
        // The range of the underlying type is checked, but not whether the number has a name, so
        // values written as numbers can be read back.
        v = static_cast<T>(IntegerFrom<std::underlying_type_t<T>>(j));
    } else if constexpr (std::is_integral_v<T>) {
        v = IntegerFrom<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        switch (j.GetKind()) {
            case Kind::Null:
                v = 0;
                break;
            case Kind::Integer:
                // A double holds integers exactly up to 2^53; larger ones may be rounded.
                v = static_cast<T>(j.AsInteger());
                break;
            case Kind::Real:
                v = static_cast<T>(j.AsReal());
                break;
            case Kind::Bool:
                v = j.AsBool() ? 1 : 0;
                break;
            case Kind::String:
                // These three are the strings the writer produces for values without a JSON
                // literal. Other text is refused, even "1.5".
                if (j.AsString() == "NaN")
                    v = std::numeric_limits<T>::quiet_NaN();
                else if (j.AsString() == "Infinity")
                    v = std::numeric_limits<T>::infinity();
                else if (j.AsString() == "-Infinity")
                    v = -std::numeric_limits<T>::infinity();
                else
                    Mismatch(j, "a number");
                break;
            default:
                Mismatch(j, "a number");
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        switch (j.GetKind()) {
            case Kind::Null:
                v.clear();
                break;
            case Kind::String:
                v = j.AsString();
                break;
            case Kind::Integer:
                v = std::to_string(j.AsInteger());
                break;
            case Kind::Bool:
                // The capitalised spellings are also accepted when a bool is read, so this text
                // converts back.
                v = j.AsBool() ? "True" : "False";
                break;
            default:
                Mismatch(j, "a string");
        }
    } else if constexpr (std::is_same_v<T, KVKit::DateTime>) {
        if (j.IsNull()) {
            v = KVKit::DateTime();
            return;
        }
        if (j.GetKind() != Kind::String) Mismatch(j, "a date");
        auto parsed = DateTimeText::ParseIso(j.AsString());
        if (!parsed) throw JsonConversionError("Could not convert string to DateTime: " + j.AsString());
        v = *parsed;
    } else if constexpr (IsDuration<T>::value) {
        // The count goes through IntegerFrom, so a number in quotes works too. A coarser target
        // truncates: 15000000 ticks are 1500 milliseconds, but 1 second.
        v = std::chrono::duration_cast<T>(Ticks(IntegerFrom<int64_t>(j)));
    } else if constexpr (IsOptional<T>::value) {
        if (j.IsNull()) {
            v.reset();
            return;
        }
        // Reading into a new value means that a failed conversion leaves v untouched, and that
        // nothing of an old value is mixed in. The type has to be default-constructible.
        typename T::value_type inner{};
        ReadJson(j, inner);
        v = std::move(inner);
    } else if constexpr (IsSharedPtr<T>::value) {
        if (j.IsNull()) {
            v.reset();
            return;
        }
        // A new object is made each time, so other holders of the old pointer see no change.
        auto inner = std::make_shared<typename T::element_type>();
        ReadJson(j, *inner);
        v = std::move(inner);
    } else if constexpr (IsVector<T>::value) {
        // Cleared before the kind is checked, so the list is empty after null and also after a
        // mismatch has thrown.
        v.clear();
        if (j.IsNull()) return;
        if (j.GetKind() != Kind::Array) Mismatch(j, "a list");
        for (const auto& item : j.Items()) {
            // Read into a separate variable because std::vector<bool> has no real bool elements to
            // which a reference could bind.
            typename T::value_type element{};
            ReadJson(item, element);
            v.push_back(std::move(element));
        }
    } else if constexpr (IsMap<T>::value) {
        using K = typename T::key_type;
        v.clear();
        if (j.IsNull()) return;
        if (j.GetKind() != Kind::Object) Mismatch(j, "a map");
        for (const auto& [name, item] : j.Members()) {
            K key{};
            // Wrapping the name as a string value lets the rules for K apply to keys too: names
            // for enums, digits for integers.
            ReadJson(JsonValue::MakeString(name), key);
            typename T::mapped_type value{};
            ReadJson(item, value);
            // With duplicate names the last one wins here, whereas Find gives class members the
            // first.
            v[std::move(key)] = std::move(value);
        }
    } else if constexpr (JsonObject<T>) {
        if (j.IsNull()) return;
        if (j.GetKind() != Kind::Object) Mismatch(j, "an object");
        std::apply(
            [&](const auto&... m) {
                (
                    [&] {
                        // A member absent from the JSON keeps its current value, and unknown names
                        // in the JSON are ignored. A member that is present as null is still read,
                        // which resets a number or a string.
                        if (const JsonValue* member = j.Find(m.Name)) ReadJson(*member, v.*(m.Pointer));
                    }(),
                    ...);
            },
            T::JsonMembers());
    } else {
        static_assert(AlwaysFalse<T>, "type has no JSON form");
    }
}

// The full type name stored beside a typed preference's value.
template <class T>
std::string TypeFullName() {
    // The match is on the exact type, not its size: where int64_t is long, a long long ends up as
    // System.Object. Enums without a name table and classes without FullTypeName end there too.
    if constexpr (std::is_same_v<T, bool>)
        return "System.Boolean";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "System.Int32";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "System.Int64";
    else if constexpr (std::is_same_v<T, uint32_t>)
        return "System.UInt32";
    else if constexpr (std::is_same_v<T, uint64_t>)
        return "System.UInt64";
    else if constexpr (std::is_same_v<T, float>)
        return "System.Single";
    else if constexpr (std::is_same_v<T, double>)
        return "System.Double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "System.String";
    else if constexpr (std::is_same_v<T, KVKit::DateTime>)
        return "System.DateTime";
    else if constexpr (NamedEnum<T>)
        return EnumNames<T>::FullName;
    else if constexpr (requires { T::FullTypeName; })
        return T::FullTypeName;
    else
        return "System.Object";
}

}  // namespace Quintara::Persistence

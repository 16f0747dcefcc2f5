#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quintara::Persistence {

// Text that is not JSON.
class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parsed JSON value. Object members keep their order; numbers without a fraction or exponent
// that fit in 64 bits are integers, every other number is a real.
class JsonValue {
public:
    enum class Kind { Null, Bool, Integer, Real, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    JsonValue() = default;
    static JsonValue MakeBool(bool v);
    static JsonValue MakeInteger(int64_t v);
    static JsonValue MakeReal(double v);
    static JsonValue MakeString(std::string v);
    static JsonValue MakeArray(std::vector<JsonValue> items = {});
    static JsonValue MakeObject(std::vector<Member> members = {});

    // Reads the first JSON value of text, after optional blanks; whatever follows it is left
    // alone, and *end (when given) receives the offset just past the value. Strings are UTF-8;
    // invalid byte sequences become U+FFFD. Nesting deeper than 256 levels is refused.
    static JsonValue Parse(std::string_view text, size_t* end = nullptr);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool AsBool() const { return bool_; }
    int64_t AsInteger() const { return integer_; }
    double AsReal() const { return real_; }
    const std::string& AsString() const { return string_; }
    const std::vector<JsonValue>& Items() const { return items_; }
    const std::vector<Member>& Members() const { return members_; }
    // The first member with that name, or null.
    const JsonValue* Find(std::string_view name) const;

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    int64_t integer_ = 0;
    double real_ = 0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<Member> members_;
};

}  // namespace Quintara::Persistence

#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/time/DateTime.h"

namespace Quintara::Persistence {

// Writes compact JSON in the stored form: no blanks; strings as plain ASCII (printable ASCII
// as is except '"' and '\\', the five short escapes, everything else as \uXXXX per UTF-16
// unit with upper-case digits); numbers in their shortest round-trip form; dates as ISO text.
// The caller writes a well-formed sequence; commas are placed automatically.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);
    void Null();
    void Bool(bool value);
    void Integer(int64_t value);
    void Unsigned(uint64_t value);
    void Real(double value);
    void Real(float value);
    void String(std::string_view utf8);
    void Date(const KVKit::DateTime& date);

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

    // The quoted, escaped form of a UTF-8 text (invalid bytes become \uFFFD).
    static void AppendQuoted(std::string& out, std::string_view utf8);

private:
    void BeforeValue();

    std::string out_;
    bool needComma_ = false;
};

}  // namespace Quintara::Persistence

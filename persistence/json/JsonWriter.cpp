/*
 * Builds JSON text by appending to one growing string. Calls that start a value or write a key
 * first go through BeforeValue, which adds a comma when needComma_ says one is due; opening a
 * container or writing a key clears that flag, and closing a container sets it. Text is decoded
 * from UTF-8 and leaves as pure ASCII. Nesting is not tracked, so the caller must pair the begin
 * and end calls and follow each key with one value.
 */
#include "persistence/json/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "persistence/json/DateTimeText.h"

namespace Quintara::Persistence {
namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendUnit(std::string& out, uint32_t unit) {
    out += "\\u";
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
}

// Decodes one UTF-8 sequence at s[i], advancing i; U+FFFD for an invalid one (one byte used).
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int length = 0;
    uint32_t cp = 0;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, and bytes above 0xF4 would pass
    // U+10FFFF; they keep length 0 and are refused below, like a stray continuation byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
    }
    if (length == 0 || i + length > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is used up, because the byte that broke the sequence may itself
            // start a valid character.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and encoded surrogates: ED A0 80
    // decodes to 0xD800 and is rejected here.
    if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return cp;
}

// Stays generic so that a float is printed with float precision: 0.1f gives 0.1, but widened to
// double it would give 0.10000000149011612. JSON has no literal for NaN or the infinities, so they
// go as strings, which ReadJson accepts for floating-point targets.
template <class F>
void AppendShortest(std::string& out, F value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";  // "-0" would read back as the integer 0 and lose the sign
        return;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, end);
}

}  // namespace

void JsonWriter::AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                default:
                    if (c >= 0x20 && c <= 0x7E)
                        out += static_cast<char>(c);
                    else
                        AppendUnit(out, c);
            }
            continue;
        }
        const uint32_t cp = DecodeUtf8(s, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves v = 0xF600, whose upper bits give D83D and lower ten bits DE00.
            const uint32_t v = cp - 0x10000;
            AppendUnit(out, 0xD800 + (v >> 10));
            AppendUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    out += '"';
}

// For [3,1] the bracket clears the flag, 3 goes out bare and sets it, and 1 then gets its comma.
void JsonWriter::BeforeValue() {
    if (needComma_) out_ += ',';
    needComma_ = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    needComma_ = false;
}
void JsonWriter::EndObject() {
    out_ += '}';
    needComma_ = true;
}
void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    needComma_ = false;
}
void JsonWriter::EndArray() {
    out_ += ']';
    needComma_ = true;
}
void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendQuoted(out_, name);
    out_ += ':';
    // The value after the colon must not get a comma; writing it sets the flag again for the next
    // key.
    needComma_ = false;
}
void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}
void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}
void JsonWriter::Integer(int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}
void JsonWriter::Unsigned(uint64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}
void JsonWriter::Real(double value) {
    BeforeValue();
    AppendShortest(out_, value);
}
void JsonWriter::Real(float value) {
    BeforeValue();
    AppendShortest(out_, value);
}
void JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    AppendQuoted(out_, utf8);
}
void JsonWriter::Date(const KVKit::DateTime& date) {
    BeforeValue();
    AppendQuoted(out_, DateTimeText::ToIso(date));
}

}  // namespace Quintara::Persistence

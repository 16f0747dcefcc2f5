/*
 * Turns JSON text into a tree of JsonValue nodes with a recursive descent parser. Value() looks at
 * one character and hands over to the reader for that kind; objects and arrays call Value() again
 * for their contents with the depth raised by one. All readers advance the same position, and any
 * syntax error throws JsonParseError, so no partial tree is returned. Broken UTF-8 and unpaired
 * surrogates in strings are replaced rather than refused.
 */
#include "persistence/json/JsonValue.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/JsonDepth.h"
#include "engine/core/Utf8.h"

namespace Quintara::Persistence {
namespace {

using Engine::AppendUtf8;

// The limit of every reader of the player's JSON (Engine::RefusedJsonNesting), counted here as the
// parse descends rather than by a scan first: the text after the value (a save archive's payload)
// is not JSON and is not looked at.
constexpr int kMaxDepth = static_cast<int>(Engine::kMaxJsonDepth);

// One pass over a text that the parser views but does not own, so the text must outlive it. Each
// reader starts with pos_ on the first character of its item and leaves it just past the last one.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    // `depth`: the arrays and objects around the value.
    JsonValue Value(int depth) {
        SkipBlanks();
        if (pos_ >= s_.size()) Fail("unexpected end of text");
        const char c = s_[pos_];
        // Each level uses stack through recursion, so this limit bounds it. Only containers are
        // tested: a number or string inside the deepest allowed array still passes.
        if ((c == '{' || c == '[') && depth >= kMaxDepth)
            Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        if (c == '{') return Object(depth);
        if (c == '[') return Array(depth);
        if (c == '"') return JsonValue::MakeString(String());
        if (c == 't') return Literal("true", JsonValue::MakeBool(true));
        if (c == 'f') return Literal("false", JsonValue::MakeBool(false));
        if (c == 'n') return Literal("null", JsonValue());
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        Fail("unexpected character");
    }

    size_t Position() const { return pos_; }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        // The offset counts bytes from the start of the text, not characters.
        throw JsonParseError(what + " at offset " + std::to_string(pos_));
    }

    void SkipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    // Only the word itself is compared, so for "truex" the "x" is left for the caller to deal
    // with. Text that ends inside the word does not match.
    JsonValue Literal(std::string_view word, JsonValue value) {
        if (s_.substr(pos_, word.size()) != word) Fail("unexpected character");
        pos_ += word.size();
        return value;
    }

    JsonValue Object(int depth) {
        ++pos_;  // {
        std::vector<JsonValue::Member> members;
        SkipBlanks();
        // The empty object is handled before the loop, because inside the loop a name is required.
        // That also makes a comma before the closing brace an error.
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            return JsonValue::MakeObject(std::move(members));
        }
        while (true) {
            SkipBlanks();
            if (pos_ >= s_.size() || s_[pos_] != '"') Fail("expected a member name");
            std::string name = String();
            SkipBlanks();
            if (pos_ >= s_.size() || s_[pos_] != ':') Fail("expected ':'");
            ++pos_;
            JsonValue value = Value(depth + 1);
            // Members keep the order of the text, and a repeated name is stored again rather than
            // replacing the earlier one.
            members.emplace_back(std::move(name), std::move(value));
            SkipBlanks();
            if (pos_ >= s_.size()) Fail("unexpected end of text");
            if (s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (s_[pos_] == '}') {
                ++pos_;
                return JsonValue::MakeObject(std::move(members));
            }
            Fail("expected ',' or '}'");
        }
    }

    JsonValue Array(int depth) {
        ++pos_;  // [
        std::vector<JsonValue> items;
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            return JsonValue::MakeArray(std::move(items));
        }
        while (true) {
            // After a comma a value must follow, so "[1,]" fails in Value() on the bracket.
            items.push_back(Value(depth + 1));
            SkipBlanks();
            if (pos_ >= s_.size()) Fail("unexpected end of text");
            if (s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (s_[pos_] == ']') {
                ++pos_;
                return JsonValue::MakeArray(std::move(items));
            }
            Fail("expected ',' or ']'");
        }
    }

    // Reads four hex digits of either case, most significant first: "00e9" gives 0xE9. The length
    // test up front lets the loop index without checking again.
    uint32_t Hex4() {
        if (pos_ + 4 > s_.size()) Fail("bad \\u escape");
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<uint32_t>(c - 'A' + 10);
            else
                Fail("bad \\u escape");
        }
        return v;
    }

    // One UTF-8 sequence from the input, or U+FFFD for an invalid one.
    void CopyUtf8(std::string& out) {
        const auto b0 = static_cast<unsigned char>(s_[pos_]);
        int length = 0;
        uint32_t cp = 0;
        // The first byte fixes the length and supplies the top bits. 0x80 to 0xC1 and 0xF5 to 0xFF
        // cannot start a valid sequence and leave length at 0.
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
        if (length == 0 || pos_ + length > s_.size()) {
            AppendUtf8(out, 0xFFFD);
            ++pos_;
            return;
        }
        for (int i = 1; i < length; ++i) {
            const auto b = static_cast<unsigned char>(s_[pos_ + i]);
            // Only the first byte is skipped on failure, so the byte that broke the sequence is
            // read again on its own. A sequence cut short by the closing quote therefore still
            // lets that quote end the string.
            if ((b & 0xC0) != 0x80) {
                AppendUtf8(out, 0xFFFD);
                ++pos_;
                return;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Refuses code points written with more bytes than needed, surrogates, and values above
        // the Unicode range. E0 80 80 decodes to 0 in three bytes, so it is overlong; it yields
        // three U+FFFD, as the two bytes left over cannot start a sequence either.
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf8(out, 0xFFFD);
            ++pos_;
            return;
        }
        out.append(s_.substr(pos_, length));
        pos_ += length;
    }

    std::string String() {
        ++pos_;  // opening quote
        std::string out;
        while (true) {
            if (pos_ >= s_.size()) Fail("unterminated string");
            const char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            // JSON requires control characters to be escaped, so a raw line break or tab inside a
            // string is an error.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in string");
            if (c == '\\') {
                if (++pos_ >= s_.size()) Fail("unterminated string");
                const char e = s_[pos_++];
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u': {
                        uint32_t cp = Hex4();
                        if (cp >= 0xD800 && cp <= 0xDBFF && pos_ + 6 <= s_.size() && s_[pos_] == '\\' &&
                            s_[pos_ + 1] == 'u') {
                            const size_t save = pos_;
                            pos_ += 2;
                            const uint32_t low = Hex4();
                            if (low >= 0xDC00 && low <= 0xDFFF) {
                                // Joins the ten low bits of each half: D83D and DE00 give 0x10000
                                // + 0xF400 + 0x200 = 0x1F600.
                                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                            } else {
                                pos_ = save;
                                cp = 0xFFFD;
                            }
                        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                            cp = 0xFFFD;  // a lone surrogate
                        }
                        AppendUtf8(out, cp);
                        break;
                    }
                    default:
                        Fail("bad escape");
                }
                continue;
            }
            // ASCII bytes are copied directly; anything higher goes through the UTF-8 check.
            if (static_cast<unsigned char>(c) < 0x80) {
                out += c;
                ++pos_;
            } else {
                CopyUtf8(out);
            }
        }
    }

    // Walks the JSON number grammar first, then converts exactly the characters it accepted. Whole
    // numbers become Integer; a fraction or an exponent makes a Real even when the value is whole,
    // as in 1.0 or 1e2.
    JsonValue Number() {
        const size_t start = pos_;
        bool integral = true;
        if (s_[pos_] == '-') ++pos_;
        if (pos_ >= s_.size()) Fail("bad number");
        // A leading zero stands alone, so in "[01]" the number ends after the 0 and the array then
        // fails on the 1.
        if (s_[pos_] == '0') {
            ++pos_;
        } else if (s_[pos_] >= '1' && s_[pos_] <= '9') {
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        } else {
            Fail("bad number");
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            integral = false;
            ++pos_;
            if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') Fail("bad number");
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            integral = false;
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') Fail("bad number");
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        }
        const char* first = s_.data() + start;
        const char* last = s_.data() + pos_;
        if (integral) {
            int64_t v = 0;
            // An integer too large for 64 bits is not an error: 9223372036854775808 falls through
            // and is stored as a Real.
            auto [p, ec] = std::from_chars(first, last, v);
            if (ec == std::errc() && p == last) return JsonValue::MakeInteger(v);
        }
        double d = 0;
        auto [p, ec] = std::from_chars(first, last, d);
        if (ec == std::errc::result_out_of_range) {
            // from_chars reports the range error without changing d, so it would stay 0 for 1e999
            // as well. strtod gives infinity there, and it needs the terminated copy because the
            // view is not null-terminated.
            d = std::strtod(std::string(first, last).c_str(), nullptr);  // infinity or zero
        } else if (ec != std::errc() || p != last) {
            Fail("bad number");
        }
        return JsonValue::MakeReal(d);
    }

    std::string_view s_;
    size_t pos_ = 0;
};

}  // namespace

// Each factory sets the kind together with the one field that belongs to it; a default-constructed
// value is what the parser uses for null.
JsonValue JsonValue::MakeBool(bool v) {
    JsonValue j;
    j.kind_ = Kind::Bool;
    j.bool_ = v;
    return j;
}
JsonValue JsonValue::MakeInteger(int64_t v) {
    JsonValue j;
    j.kind_ = Kind::Integer;
    j.integer_ = v;
    return j;
}
JsonValue JsonValue::MakeReal(double v) {
    JsonValue j;
    j.kind_ = Kind::Real;
    j.real_ = v;
    return j;
}
JsonValue JsonValue::MakeString(std::string v) {
    JsonValue j;
    j.kind_ = Kind::String;
    j.string_ = std::move(v);
    return j;
}
JsonValue JsonValue::MakeArray(std::vector<JsonValue> items) {
    JsonValue j;
    j.kind_ = Kind::Array;
    j.items_ = std::move(items);
    return j;
}
JsonValue JsonValue::MakeObject(std::vector<Member> members) {
    JsonValue j;
    j.kind_ = Kind::Object;
    j.members_ = std::move(members);
    return j;
}

JsonValue JsonValue::Parse(std::string_view text, size_t* end) {
    Parser parser(text);
    JsonValue value = parser.Value(0);
    // The offset just past the value, before any blanks that follow: "[1] tail" gives 3. It is not
    // written when parsing throws.
    if (end) *end = parser.Position();
    return value;
}

// Searches in text order, so the first of several equal names wins. Values built by the other
// factories have no members and give null. The result points into this value and must not be used
// after it is gone.
const JsonValue* JsonValue::Find(std::string_view name) const {
    for (const auto& m : members_)
        if (m.first == name) return &m.second;
    return nullptr;
}

}  // namespace Quintara::Persistence

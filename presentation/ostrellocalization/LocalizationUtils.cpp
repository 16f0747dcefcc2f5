/*
 * Turns JSON text that maps languages to keys and texts into ordered maps, in two stages: a scan
 * that checks the whole text and notes where each language's object lies, then a decode of one
 * such object. ParseJson runs both stages for every language, while a caller that wants to decode
 * later can keep the text with its spans and call ParseTexts when needed. Spans are byte offsets,
 * so they mean something only with the very text they were made from. The scanner works through
 * one cursor, at_, which its helpers move forward, and a failed check throws std::runtime_error.
 */
#include "presentation/ostrellocalization/LocalizationUtils.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace OstrelLocalization::UI {

namespace {

// A checking pass over a text file of the shape {"language": {"key": "text", ...}, ...}: it
// accepts what the JSON reader accepts of that shape and nothing else, allocating nothing but
// the languages' names, so that a file is known sound before any of its texts is decoded.
class TextFileScanner {
public:
    explicit TextFileScanner(std::string_view text) : text_(text) {}

    // Starts from at_ = 0 and leaves the cursor at the end of the text, so one scanner serves one
    // call.
    std::vector<LanguageSpan> Languages() {
        // The reader skips a byte order mark at the start.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        std::vector<LanguageSpan> spans;
        Expect('{', "a text file must be a JSON object of languages");
        if (Next('}')) {
            ++at_;
        } else {
            while (true) {
                SkipSpace();
                const std::size_t keyBegin = at_;
                String();
                std::string language = nlohmann::json::parse(text_.substr(keyBegin, at_ - keyBegin)).get<std::string>();
                Expect(':', "':' expected after a language");
                if (!Next('{')) Fail("the texts of language '" + language + "' must be a JSON object");
                // Next has left the cursor on the brace and Texts consumes it, so the span covers
                // the object with both braces. In {"en":{"a":"b"}} begin is 6 and end is 15, one
                // past the inner closing brace.
                const std::size_t begin = at_;
                Texts();
                auto known = std::find_if(spans.begin(), spans.end(),
                                          [&](const LanguageSpan& s) { return s.language == language; });
                // A repeated language has its range replaced but not its place: en, de, en gives
                // en with its second object, then de. The first object has still been checked.
                if (known != spans.end()) {
                    known->begin = begin;
                    known->end = at_;
                } else {
                    spans.push_back({std::move(language), begin, at_});
                }
                // After a comma the loop demands another name, so a trailing comma before the
                // closing brace fails in String.
                if (Next(',')) {
                    ++at_;
                    continue;
                }
                Expect('}', "',' or '}' expected after a language's texts");
                break;
            }
        }
        SkipSpace();
        if (at_ != text_.size()) Fail("text after the file's object");
        return spans;
    }

private:
    // Reports where the cursor stands, which may be a little before or after the offending byte; a
    // byte order mark counts in the offset. Being noreturn, it lets Hex4 leave digit unset on its
    // failing branch.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("Malformed text file at byte " + std::to_string(at_) + ": " + what);
    }

    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Skips white space even when the answer is false, and never consumes the character itself;
    // callers step over it or read on from it.
    bool Next(char c) {
        SkipSpace();
        return at_ < text_.size() && text_[at_] == c;
    }
    void Expect(char c, const char* what) {
        if (!Next(c)) Fail(what);
        ++at_;
    }
    // The bounds check comes before each read inside a string, so a cut-off text throws. The cast
    // matters where char is signed: bytes from 0x80 up would otherwise compare as negative.
    unsigned char Byte(std::size_t offset) const {
        if (at_ + offset >= text_.size()) Fail("the file ends inside a text");
        return static_cast<unsigned char>(text_[at_ + offset]);
    }

    // One object of texts: {"key": "text", ...}.
    void Texts() {
        Expect('{', "a JSON object expected");
        if (Next('}')) {
            ++at_;
            return;
        }
        while (true) {
            SkipSpace();
            String();
            Expect(':', "':' expected after a key");
            SkipSpace();
            // Numbers, null and nested objects are refused here, which is why ParseTexts can ask
            // for a std::string from each value of an indexed object.
            if (at_ >= text_.size() || text_[at_] != '"') Fail("a text must be a JSON string");
            String();
            if (Next(',')) {
                ++at_;
                continue;
            }
            Expect('}', "',' or '}' expected after a text");
            return;
        }
    }

    unsigned Hex4() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned char c = Byte(0);
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                Fail("a \\u escape needs four hexadecimal digits");
            // Each digit shifts the earlier ones up by four bits: 00E9 gives 0, 0, 14, then 14 *
            // 16 + 9 = 233.
            value = value * 16 + digit;
            ++at_;
        }
        return value;
    }

    // A continuation byte of a UTF-8 sequence within [low, high].
    void Continuation(std::size_t offset, unsigned char low, unsigned char high) const {
        const unsigned char c = Byte(offset);
        if (c < low || c > high) Fail("invalid UTF-8");
    }

    // A well-formed UTF-8 sequence (RFC 3629), its lead byte at at_.
    void Utf8() {
        const unsigned char c = Byte(0);
        // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
        if (c >= 0xC2 && c <= 0xDF) {
            Continuation(1, 0x80, 0xBF);
            at_ += 2;
        } else if (c == 0xE0 || c == 0xED || (c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            // The second byte has a tighter range after two leads: E0 needs at least A0, or the
            // form is overlong, and ED allows at most 9F, which keeps out the surrogates D800 to
            // DFFF.
            Continuation(1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF);
            Continuation(2, 0x80, 0xBF);
            at_ += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // F0 needs at least 90 to avoid overlong forms, and F4 allows at most 8F so that
            // nothing exceeds U+10FFFF.
            Continuation(1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF);
            Continuation(2, 0x80, 0xBF);
            Continuation(3, 0x80, 0xBF);
            at_ += 4;
        } else {
            Fail("invalid UTF-8");
        }
    }

    // A JSON string starting at at_ ('"'): its escapes, surrogate pairs and UTF-8 checked.
    void String() {
        if (at_ >= text_.size() || text_[at_] != '"') Fail("a JSON string expected");
        ++at_;
        while (true) {
            const unsigned char c = Byte(0);
            if (c == '"') {
                ++at_;
                return;
            }
            if (c < 0x20) Fail("a control character inside a text");
            if (c >= 0x80) {
                Utf8();
                continue;
            }
            // Steps over an ordinary character or the backslash; in the second case the cursor now
            // stands on the escape letter.
            ++at_;
            if (c != '\\') continue;
            const unsigned char escape = Byte(0);
            ++at_;
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    break;
                case 'u': {
                    const unsigned unit = Hex4();
                    if (unit >= 0xDC00 && unit <= 0xDFFF) Fail("a low surrogate without its high one");
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        if (Byte(0) != '\\' || Byte(1) != 'u') Fail("a high surrogate without its low one");
                        at_ += 2;
                        const unsigned low = Hex4();
                        if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate without its low one");
                    }
                    break;
                }
                default:
                    Fail("an unknown escape");
            }
        }
    }

    // Not owned: the caller's text must outlive the scanner.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<LanguageSpan> LocalizationUtils::IndexLanguages(std::string_view text) {
    return TextFileScanner(text).Languages();
}

TextMap LocalizationUtils::ParseTexts(std::string_view object) {
    // The ordered form keeps the file's order of keys.
    const auto json = nlohmann::ordered_json::parse(object);
    // Spans from IndexLanguages meet this condition already. For other input it matters: "[]"
    // would otherwise yield an empty map without complaint.
    if (!json.is_object()) throw std::runtime_error("A language's texts must be a JSON object.");
    TextMap map;
    // A key repeated within the object reaches this loop once, with its last text, because the
    // JSON reader has already overwritten the earlier one.
    for (const auto& [key, value] : json.items()) map.Add(key, value.get<std::string>());
    return map;
}

LanguageMap LocalizationUtils::ParseJson(std::string_view text) {
    LanguageMap result;
    // The scan finishes before the first decode, so a fault near the end of the text throws before
    // any map is built.
    for (const auto& span : IndexLanguages(text))
        result.Add(span.language, ParseTexts(text.substr(span.begin, span.end - span.begin)));
    return result;
}

void LocalizationUtils::MergeDictionaries(TextMap& target, const TextMap& source) {
    for (const auto& [key, text] : source) target.Add(key, text);
}

void LocalizationUtils::MergeDictionaries(LanguageMap& target, const LanguageMap& source) {
    for (const auto& [language, texts] : source) {
        // The pointer leads into the target's own storage, which a later Add may move, so it is
        // used at once and not kept. Merging en {a: 1} with en {a: 2, b: 3} leaves en {a: 1, b:
        // 3}.
        if (auto* known = target.Find(language))
            MergeDictionaries(*known, texts);
        else
            target.Add(language, texts);
    }
}

}  // namespace OstrelLocalization::UI

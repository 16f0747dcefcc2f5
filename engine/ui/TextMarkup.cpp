/*
 * Splits rich text into coloured runs and provides the UTF-8 steps for counting, cutting and
 * upper-casing it. Parse scans byte by byte with a stack of colours, gathering literal text until
 * a tag changes the colour. The other functions advance by SequenceLength, so they agree on where
 * a code point ends and an invalid byte moves them on by one.
 */
#include "engine/ui/TextMarkup.h"

#include <cstdint>
#include <optional>

#include "engine/core/Utf8.h"

namespace Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

// Length of the UTF-8 sequence starting at s[i], or 1 for an invalid byte.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length, and 0 marks a byte that cannot start a sequence.
    // A sequence cut off by the end of the text also counts as a single byte.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

char32_t Decode(std::string_view s, std::size_t i, std::size_t n) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (n == 1) return b;
    // The mask drops the length bits of the lead byte: for n = 2 it is 0x1F, so C3 A9 gives 3 << 6
    // | 0x29 = 0xE9. n must come from SequenceLength, as the following bytes are read unchecked.
    char32_t cp = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;  // Latin-1
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A: pairs, upper case first
        if (c == 0x131) return U'I';
        // In these two ranges the upper case letters have odd code points, so 0x13A becomes 0x139;
        // in the rest of the block they are even, so 0x101 becomes 0x100.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
    // Final sigma shares the capital of the ordinary sigma; subtracting 32 would give 0x3A2, which
    // is no letter.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return c - 32;  // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

}  // namespace

std::vector<TextRun> TextMarkup::Parse(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{baseColor};
    std::string current;
    // Has to run before the stack changes, since the gathered text belongs to the colour still on
    // top. Neighbouring runs of one colour are joined.
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += current;
        else
            runs.push_back({current, stack.back()});
        current.clear();
    };
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::string_view rest = text.substr(i);
            if (rest.substr(0, kOpen.size()) == kOpen) {
                const std::size_t end = rest.find('>');
                if (end != std::string_view::npos) {
                    std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    if (!value.empty() && value.front() == '#') {
                        if (auto color = ParseHexColor(value.substr(1))) {
                            flush();
                            stack.push_back(*color);
                            i += end + 1;
                            continue;
                        }
                    }
                }
            } else if (rest.substr(0, kClose.size()) == kClose && stack.size() > 1) {
                flush();
                stack.pop_back();
                i += kClose.size();
                continue;
            }
        }
        // A '<' that opens no valid tag is copied alone and scanning resumes right after it, so a
        // proper tag further on is still found.
        current += text[i++];
    }
    flush();
    return runs;
}

std::size_t TextMarkup::CodePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i += SequenceLength(utf8, i)) ++count;
    return count;
}

// The result is a view into the caller's text and ends on a sequence boundary.
std::string_view TextMarkup::FirstCodePoints(std::string_view utf8, std::size_t count) {
    std::size_t i = 0;
    for (; i < utf8.size() && count > 0; --count) i += SequenceLength(utf8, i);
    return utf8.substr(0, i);
}

std::string TextMarkup::ToUpper(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = SequenceLength(utf8, i);
        // A length of 1 with the high bit set means an invalid byte, which is copied raw instead
        // of being decoded.
        const bool valid = n > 1 || static_cast<unsigned char>(utf8[i]) < 0x80;
        if (valid)
            AppendUtf8(out, UpperOf(Decode(utf8, i, n)));
        else
            out += utf8[i];
        i += n;
    }
    return out;
}

}  // namespace Engine

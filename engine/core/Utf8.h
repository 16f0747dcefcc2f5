#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Appends the UTF-8 form of code point `cp` (at most U+10FFFF) to `out`.
inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// `text` with every ill-formed UTF-8 sequence (a stray byte, a truncated, overlong or surrogate
// form, a code point past U+10FFFF) replaced by U+FFFD, one for each maximal ill-formed part, as
// the Unicode standard recommends. `replaced`, when given, receives how many were replaced.
inline std::string ReplaceInvalidUtf8(std::string_view text, std::size_t* replaced = nullptr) {
    std::string out;
    out.reserve(text.size());
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must be in.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        std::size_t good = length == 0 ? 0 : 1;
        while (good > 0 && good < length && i + good < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + good]);
            if (good == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) break;
            ++good;
        }
        if (length > 0 && good == length) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++count;
            i += good > 0 ? good : 1;
        }
    }
    if (replaced) *replaced = count;
    return out;
}

}  // namespace Engine

/*
 * Decodes UTF-8 and groups it into runs by the font face that can draw each character.
 * SplitGlyphRuns calls NextCodePoint until the text is used up, and each step advances at least
 * one byte, so broken input cannot stall it. The runs cover the text without gaps.
 */
#include "engine/render/GlyphRuns.h"

namespace Engine {

// Requires i to be inside the text, since the lead byte is read unchecked.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= s.size()) {  // cut short by the end of the text
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: for é (C3 A9) the lead gives 3, and 3 * 64 + 41 =
        // 233, which is U+00E9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum 0x80, so it is refused.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::vector<GlyphRun> SplitGlyphRuns(std::string_view utf8, int faceCount,
                                     const std::function<bool(int, char32_t)>& provides) {
    std::vector<GlyphRun> runs;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(utf8, i);
        const bool neutral = cp == U' ' || cp == U'\n' || cp == U'\t' || cp == 0xFFFD;
        // Neutral characters keep the face of the last run, or face 0 at the start.
        int face = runs.empty() ? 0 : runs.back().face;
        if (!neutral) {
            face = 0;
            for (int f = 0; f < faceCount; ++f) {
                if (provides(f, cp)) {
                    face = f;
                    break;
                }
            }
        }
        if (!runs.empty() && runs.back().face == face) {
            // With ✓ only in face 1, "a ✓ b" gives "a " (2 bytes), "✓ " (4 bytes) and "b".
            runs.back().length += i - start;
        } else {
            runs.push_back({face, start, i - start});
        }
    }
    return runs;
}

}  // namespace Engine

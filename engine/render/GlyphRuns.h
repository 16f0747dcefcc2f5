#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace Engine {

// A stretch of UTF-8 text drawn with one face of a font chain: bytes [begin, begin + length).
struct GlyphRun {
    int face = 0;
    std::size_t begin = 0;
    std::size_t length = 0;
    bool operator==(const GlyphRun&) const = default;
};

// Splits text into runs by the first face of the chain (0 first) that has each code point's
// glyph. Spaces, line breaks and bytes that are not valid UTF-8 stay with the run they are in,
// so a fallback face does not cut words apart at a space; a code point no face has goes to
// face 0 (which draws its missing-glyph box). Empty text gives no run.
std::vector<GlyphRun> SplitGlyphRuns(std::string_view utf8, int faceCount,
                                     const std::function<bool(int face, char32_t codePoint)>& provides);

// Decodes the code point at utf8[i] and advances i past it; an invalid or cut sequence yields
// U+FFFD and advances one byte.
char32_t NextCodePoint(std::string_view utf8, std::size_t& i);

}  // namespace Engine

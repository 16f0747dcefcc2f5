#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// The rich text of labels and the UTF-8 helpers they need.
class TextMarkup {
public:
    // Splits text at <color=#RRGGBB> / <color=#RRGGBBAA> … </color> tags (nested tags restore the
    // outer colour when they close). Anything else that looks like a tag, a malformed colour or an
    // unmatched </color> stays as literal text.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor);
    // The number of code points; invalid bytes count as one each.
    static std::size_t CodePointCount(std::string_view utf8);
    // The first `count` code points.
    static std::string_view FirstCodePoints(std::string_view utf8, std::size_t count);
    // Upper case, code point by code point (Latin, Latin-1, Latin Extended-A, Greek, Cyrillic);
    // other characters and invalid bytes are kept as they are.
    static std::string ToUpper(std::string_view utf8);
};

}  // namespace Engine

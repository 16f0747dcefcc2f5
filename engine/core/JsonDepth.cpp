/*
 * Scans text for bracket depth without building any JSON value, so the check itself needs no
 * recursion.
 */
#include "engine/core/JsonDepth.h"

namespace Engine {

std::optional<std::string> RefusedJsonNesting(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character, a quote among them, stays inside the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // A depth equal to the limit passes: with a limit of 2, [[1]] is accepted and [[[ is
            // refused at its third bracket.
            if (++depth > limit) return "nested deeper than " + std::to_string(limit) + " levels";
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard above keeps a stray closing bracket from wrapping the unsigned count.
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace Engine

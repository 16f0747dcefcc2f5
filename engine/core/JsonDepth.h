#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The deepest nesting of arrays and objects the game reads from what the player's folder holds
// (preferences, settings, saved objects and grids, bundles' records). Building, copying, printing
// or comparing a JSON value recurses once a level, so a document tens of thousands of levels deep
// overflows the stack: such a document is refused before it is parsed.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Why `text` is refused for its nesting ("nested deeper than 256 levels"), or nothing. One pass
// over the brackets outside strings, stopping at the first level past the limit; text that is not
// JSON is not judged here (its parse fails on its own).
std::optional<std::string> RefusedJsonNesting(std::string_view text, std::size_t limit = kMaxJsonDepth);

}  // namespace Engine

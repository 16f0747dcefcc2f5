/*
 * Checks the limit on how deeply a JSON text may nest before it is handed to a parser, using texts
 * at, just under and just over the limit, and brackets hidden in strings.
 */
#include "engine/core/JsonDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nested(2) gives "[[1]]", so the depth equals the number of opening brackets.
std::string Nested(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Only brackets outside strings count, whatever the strings hold; a text that is not JSON is left
// to its parser.
TEST(JsonDepthTest, CountsTheBracketsOutsideStringsUpToTheLimit) {
    struct Case {
        const char* name;
        std::string text;
        bool refused;
    };
    // Objects and arrays share one count: 150 of each make 300, over the limit of 256. Siblings
    // don't add up, since the depth falls back to zero between them. After the escaped backslash
    // the string has ended, so the outer bracket and the 300 behind it count as 301.
    const Case cases[] = {
        {"a flat object", R"({"a": 1, "b": [1, 2], "c": {"d": null}})", false},
        {"256 levels", Nested(256), false},
        {"257 levels", Nested(257), true},
        {"objects and arrays in turn", std::string(150, '{') + std::string(150, '['), true},
        {"deep siblings one after the other", Nested(200) + "," + Nested(200), false},
        {"brackets inside a string", "[\"" + std::string(1000, '[') + "\"]", false},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(1000, '{') + "\"]", false},
        {"an escaped backslash closes it", "[\"\\\\\"," + Nested(300) + "]", true},
        {"more closing than opening", std::string(1000, ']') + Nested(10), false},
        {"not JSON at all", "hello", false},
        {"the empty text", "", false},
    };
    for (const Case& c : cases) {
        const auto refused = Engine::RefusedJsonNesting(c.text);
        EXPECT_EQ(refused.has_value(), c.refused) << c.name;
        if (refused) EXPECT_EQ(*refused, "nested deeper than 256 levels") << c.name;
    }
    // The limit itself is still allowed: with a limit of 4, four levels pass and five are refused.
    EXPECT_TRUE(Engine::RefusedJsonNesting(Nested(5), 4));
    EXPECT_FALSE(Engine::RefusedJsonNesting(Nested(4), 4));
}

}  // namespace

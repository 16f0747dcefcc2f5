/*
 * Checks the encoding of single code points and the repair of ill-formed UTF-8, each against a
 * table of exact bytes. The repair cases also check the reported count, which equals the number of
 * replacement characters expected in the output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"

namespace {

// Each sequence length at both of its ends.
TEST(Utf8Test, AppendUtf8WritesTheShortestFormAtEveryLengthBoundary) {
    struct Case {
        char32_t cp;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {U'\0', std::string(1, '\0')},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0xFFFD, "\xef\xbf\xbd"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
    };
    for (const auto& c : cases) {
        // Starts non-empty, so an encoder that overwrites instead of appending fails.
        std::string out = "x";
        Engine::AppendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.utf8) << std::hex << static_cast<unsigned>(c.cp);
    }
}

// Each kind of ill-formed input, and well-formed input passing through unchanged.
TEST(Utf8Test, ReplaceInvalidUtf8PutsOneReplacementCharacterForEachMaximalIllFormedPart) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
        std::size_t replaced;
    };
    const std::string r = "\xef\xbf\xbd";
    // E2 82 could still begin a valid character, so both bytes become one replacement; in E0 80 AF
    // the 80 cannot follow E0, so the three bytes are replaced one by one. Literals are split
    // where "a" or "b" follows a hex escape, which would otherwise take the letter as another
    // digit.
    const std::vector<Case> cases = {
        {"plain text", "Ada {\"a\": 1}", "Ada {\"a\": 1}", 0},
        {"every length", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", 0},
        {"a stray byte",
         "a\xff"
         "b",
         "a" + r + "b", 1},
        {"a lone continuation byte",
         "a\x80"
         "b",
         "a" + r + "b", 1},
        {"a truncated sequence at the end", "a\xe2\x82", "a" + r, 1},
        {"a truncated sequence before ASCII",
         "\xe2\x82"
         "a",
         r + "a", 1},
        {"an overlong form", "\xc0\xaf", r + r, 2},
        {"an overlong three-byte form", "\xe0\x80\xaf", r + r + r, 3},
        {"a surrogate", "\xed\xa0\x80", r + r + r, 3},
        {"past U+10FFFF", "\xf4\x90\x80\x80", r + r + r + r, 4},
        {"a lead byte with no room left", "\xf0", r, 1},
    };
    for (const auto& c : cases) {
        // No case expects 99, so a count that is never written shows up even where 0 is expected.
        std::size_t replaced = 99;
        EXPECT_EQ(Engine::ReplaceInvalidUtf8(c.in, &replaced), c.out) << c.name;
        EXPECT_EQ(replaced, c.replaced) << c.name;
    }
}

}  // namespace

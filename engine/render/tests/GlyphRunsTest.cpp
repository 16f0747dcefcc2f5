/*
 * Checks how text is cut into runs by the face that has its glyphs, and how UTF-8 is decoded one
 * code point at a time. A made-up table of two faces takes the place of real fonts. Runs are
 * written as face, first byte and length in bytes, which is why a ✓ counts as 3.
 */
#include "engine/render/GlyphRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::GlyphRun;

// Face 0 has ASCII letters and digits only, face 1 has everything else but 'Z'.
bool Provides(int face, char32_t cp) {
    // Face 0 lacks the space too, so a space that stays in a face 0 run shows that the cut does
    // not follow this table alone.
    const bool ascii = (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9');
    return face == 0 ? ascii && cp != U'Z' : cp != U'Z';
}

TEST(GlyphRunsTest, TextIsCutWhereTheFirstFaceThatHasTheGlyphChanges) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<GlyphRun> runs;
    };
    const std::vector<Case> cases = {
        {"empty text", "", {}},
        {"all in the first face", "Level 07", {{0, 0, 8}}},
        {"a symbol after a word, its space with the word", "Done ✓", {{0, 0, 5}, {1, 5, 3}}},
        {"a symbol between words keeps the space after it", "a ✓ b", {{0, 0, 2}, {1, 2, 4}, {0, 6, 1}}},
        {"line breaks stay in the run", "✕\nab", {{1, 0, 4}, {0, 4, 2}}},
        {"a glyph no face has goes to the first face", "aZ✓", {{0, 0, 2}, {1, 2, 3}}},
        {"leading space with the first face", " ✓", {{0, 0, 1}, {1, 1, 3}}},
        {"invalid bytes stay in the run they are in", "ab\xFF\xC3", {{0, 0, 4}}},
        {"a four-byte code point", "x\xF0\x9F\x98\x80", {{0, 0, 1}, {1, 1, 4}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::SplitGlyphRuns(c.text, 2, Provides), c.runs) << c.name;
    }
}

// With a single face there is nothing to switch to, so ✓ and Z stay in the run, which spans 3 + 5
// = 8 bytes.
TEST(GlyphRunsTest, OneFaceGivesOneRunWhateverItLacks) {
    EXPECT_EQ(Engine::SplitGlyphRuns("✓ ok Z", 1, Provides), (std::vector<GlyphRun>{{0, 0, 8}}));
}

TEST(GlyphRunsTest, CodePointsDecodeAndMalformedSequencesAdvanceOneByte) {
    struct Case {
        std::string bytes;
        char32_t codePoint;
        std::size_t length;
    };
    const std::vector<Case> cases = {
        {"A", U'A', 1},
        {"\xC3\xA4", U'ä', 2},
        {"\xE2\x9C\x93", U'✓', 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xC3", 0xFFFD, 1},              // cut at the end
        {"\xE2\x9C", 0xFFFD, 1},          // cut at the end
        {"\xC3\x41", 0xFFFD, 1},          // not a continuation byte
        {"\xC0\x80", 0xFFFD, 1},          // overlong NUL
        {"\xED\xA0\x80", 0xFFFD, 1},      // a surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1},  // past U+10FFFF
        {"\x80", 0xFFFD, 1},              // a lone continuation byte
    };
    for (const auto& c : cases) {
        // NextCodePoint moves i past what it read, so from 0 it ends as the length. C3 A4 gives 3
        // * 64 + 36 = 0xE4 and moves it by 2; a malformed start moves it by 1, leaving the next
        // byte to be read on its own.
        std::size_t i = 0;
        EXPECT_EQ(Engine::NextCodePoint(c.bytes, i), c.codePoint) << c.bytes;
        EXPECT_EQ(i, c.length) << c.bytes;
    }
}

}  // namespace

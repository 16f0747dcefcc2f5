/*
 * Checks that Hash128 reads text of exactly 32 hex digits, in either case, and writes it back in
 * lower case.
 */
#include <gtest/gtest.h>

#include "engine/assets/Hash128.h"

using Engine::Hash128;

TEST(Hash128, ParsesExactly32HexDigits) {
    // The entry with a g has the right length, 32, so it fails for that one character alone.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0123456789abcdefFEDCBA9876543210", true},   {"00000000000000000000000000000001", true},
        {"0123456789abcdef0123456789abcde", false},    // 31 digits
        {"0123456789abcdef0123456789abcdef0", false},  // 33 digits
        {"0123456789abcdefg123456789abcdef", false},  {"", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(Hash128::Parse(text).has_value(), ok) << text;

    auto h = Hash128::Parse("0123456789abcdefFEDCBA9876543210");
    ASSERT_TRUE(h);
    // The first 16 digits are the high 64 bits and the last 16 the low ones.
    EXPECT_EQ(h->high(), 0x0123456789abcdefull);
    EXPECT_EQ(h->low(), 0xfedcba9876543210ull);
    EXPECT_EQ(h->ToString(), "0123456789abcdeffedcba9876543210");
    EXPECT_EQ(Hash128::Parse(h->ToString()), h);
    EXPECT_TRUE(h->isValid());
    EXPECT_FALSE(Hash128::Parse("00000000000000000000000000000000")->isValid());
}

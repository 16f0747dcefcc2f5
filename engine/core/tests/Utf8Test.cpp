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
        std::string out = "x";
        Engine::AppendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.utf8) << std::hex << static_cast<unsigned>(c.cp);
    }
}

}  // namespace

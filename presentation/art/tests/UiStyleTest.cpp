/*
 * Checks the theme code against its documentation and its own visual rules. One test reads the
 * colour table out of the art page, turns the coded palette into the same name-to-hex form and
 * compares the two maps whole, so a colour missing on either side fails as much as a changed
 * value. The other test checks how the button tints relate to each other, without fixing exact
 * values.
 */
#include "presentation/art/UiStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

using Quintara::Art::UiStyle;

// The palette table of docs/ART.md: name to hex, from rows "| role | `Name` | `#RRGGBB` |".
std::map<std::string, std::string> DocumentedPalette() {
    // A file that cannot be opened gives no lines, so the result is an empty map, which the caller
    // asserts against.
    std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / "docs" / "ART.md");
    const std::regex row(R"(^\|[^|]*\| `([A-Za-z]+)` \| `(#[0-9A-Fa-f]{6})` \|$)");
    std::map<std::string, std::string> palette;
    std::string line;
    std::smatch m;
    // The whole line must match, so headings, separators and rows with trailing spaces are
    // skipped; if a name appears twice, the later row wins.
    while (std::getline(in, line))
        if (std::regex_match(line, m, row)) palette[m[1]] = m[2];
    return palette;
}

std::string HexOf(Engine::Color c) {
    // Exactly "#RRGGBB" plus the terminating zero: 1 + 6 + 1 = 8. The digits are upper case and
    // the comparison is textual, so the page must write them that way too.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", Engine::ColorByte(c.r), Engine::ColorByte(c.g),
                  Engine::ColorByte(c.b));
    return text;
}

TEST(UiStyleTest, TheCodesPaletteIsTheOneTheArtPageDocuments) {
    const auto documented = DocumentedPalette();
    // Stops here on an empty table, so an unreadable page is reported as such and not as a long
    // list of missing colours.
    ASSERT_FALSE(documented.empty()) << "docs/ART.md has its palette table";
    std::map<std::string, std::string> coded;
    for (const auto& [name, color] : UiStyle::Palette()) coded[std::string(name)] = HexOf(color);
    EXPECT_EQ(coded, documented);
}

TEST(UiStyleTest, ButtonStatesDarkenWhenPressedAndFadeWhenDisabled) {
    const Engine::ColorBlock states = UiStyle::ButtonStates();
    EXPECT_EQ(states.normalColor, Engine::Color::white()) << "normal shows the role colour itself";
    // Tints are compared by their red channel alone: pressed < highlighted < 1.
    EXPECT_LT(states.pressedColor.r, states.highlightedColor.r);
    EXPECT_LT(states.highlightedColor.r, 1.0f);
    EXPECT_LT(states.disabledColor.a, 1.0f);
}

}  // namespace

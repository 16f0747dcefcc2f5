/*
 * Checks text from markup to drawn lines. Table-driven cases call the parser and the code point
 * helpers directly, with no canvas. The fixture tests then put one text element on a canvas,
 * change its fields, step a frame and compare what the null renderer recorded. The recorded
 * commands are those of the latest drawn frame, so each change needs a Frame() before the next
 * check.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/tests/UiFixture.h"

namespace {

using Engine::Color;
using Engine::TextMarkup;
using Engine::TextRun;

// Differs from the colours used in the tags, so a run that falls back to the base colour can be
// told from a tagged one.
const Color kBase{0.1f, 0.2f, 0.3f};

TEST(TextMarkupTest, ColourTagsSplitTheTextAndEverythingElseStaysLiteral) {
    const Color red{1, 0, 0};
    const Color half{0, 1, 0, 128 / 255.0f};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // A closing tag returns to the enclosing colour, as with z after y, and an unclosed tag lasts
    // to the end. Tags with four digits, a colour name or no opening partner stay in the text as
    // written.
    const std::vector<Case> cases = {
        {"plain", {{"plain", kBase}}},
        {"a <color=#FF0000>b</color> c", {{"a ", kBase}, {"b", red}, {" c", kBase}}},
        {"<color=#00FF0080>x<color=#ff0000>y</color>z</color>", {{"x", half}, {"y", red}, {"z", half}}},
        {"<color=\"#FF0000\">q</color>", {{"q", red}}},
        {"unclosed <color=#FF0000>tail", {{"unclosed ", kBase}, {"tail", red}}},
        {"bad <color=#FF00>x</color>", {{"bad <color=#FF00>x</color>", kBase}}},
        {"<b>bold</b> </color>", {{"<b>bold</b> </color>", kBase}}},
        {"<color=red>named</color>", {{"<color=red>named</color>", kBase}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextMarkup::Parse(c.text, kBase), c.runs) << c.text;
}

TEST(TextMarkupTest, UpperCaseAndCountsWorkOnCodePoints) {
    struct Case {
        const char* in;
        const char* upper;
        std::size_t codePoints;
    };
    // The counts are not bytes: the second row has 11 code points but takes 15 bytes in UTF-8. The
    // last row splits its literal because "\xffa" would be read as one hex escape.
    const std::vector<Case> cases = {
        {"level 12", "LEVEL 12", 8},
        {"ÉTÉ à l'œuf", "ÉTÉ À L'ŒUF", 11},  // œ (U+0153) has its capital in Latin Extended-A
        {"ąćęłńśźż", "ĄĆĘŁŃŚŹŻ", 8},
        {"straße ÿ", "STRAßE Ÿ", 8},  // ß has no single capital and stays
        {"αβγ ως", "ΑΒΓ ΩΣ", 6},
        {"привет ёж", "ПРИВЕТ ЁЖ", 9},
        {"✓ 5x5", "✓ 5X5", 5},
        {"\xff"
         "a",
         "\xff"
         "A",
         2},  // an invalid byte is kept and counts as one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextMarkup::ToUpper(c.in), c.upper) << c.in;
        EXPECT_EQ(TextMarkup::CodePointCount(c.in), c.codePoints) << c.in;
    }
    // The first two characters take 2 and 3 bytes, so a cut by bytes would split one. Asking for
    // more than there is gives the whole string.
    EXPECT_EQ(TextMarkup::FirstCodePoints("é✓ab", 2), "é✓");
    EXPECT_EQ(TextMarkup::FirstCodePoints("ab", 5), "ab");
}

class TextTest : public UiTest::UiFixture {
protected:
    Engine::Text* Label(const std::string& content, float width, float height) {
        renderer.SetSize(1080, 1920);  // one canvas unit per pixel
        auto* o = Engine::GameObject::Create("Label", root);
        // Pins the box to the top left corner, so the expected rectangles, whose y runs down,
        // start from (0, 0).
        o->rectTransform.anchorMin = o->rectTransform.anchorMax = o->rectTransform.pivot = {0, 1};
        o->rectTransform.sizeDelta = {width, height};
        auto* t = o->AddComponent<Engine::Text>();
        t->text = content;
        t->fontSize = 40;  // fixed metrics: 20 per code point, 50 per line
        return t;
    }
    std::vector<std::pair<std::string, Engine::ScreenRect>> Drawn() const {
        std::vector<std::pair<std::string, Engine::ScreenRect>> out;
        for (const auto& c : renderer.Commands()) out.emplace_back(c.text, c.rect);
        return out;
    }
};

TEST_F(TextTest, WrapsAtWordsAndAlignsEachLine) {
    auto* t = Label("one two three", 200, 200);
    t->alignment = Engine::TextAnchor::MiddleRight;
    Frame();
    // "one two" is 140 wide; "three" 100. The block is 100 high in a box of 200.
    using P = std::pair<std::string, Engine::ScreenRect>;
    // Right alignment gives x = 200 - 140 = 60 and 200 - 100 = 100. Centring gives y = (200 - 100)
    // / 2 = 50, and the second line starts 50 lower.
    EXPECT_EQ(Drawn(), (std::vector<P>{{"one two", {60, 50, 140, 50}}, {"three", {100, 100, 100, 50}}}));

    t->wrap = false;
    t->alignment = Engine::TextAnchor::UpperLeft;
    Frame();
    // Without wrapping, the 13 code points stay on one line of 260, wider than the box of 200.
    EXPECT_EQ(Drawn(), (std::vector<P>{{"one two three", {0, 0, 260, 50}}}));

    t->text = "a\nb";
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<P>{{"a", {0, 0, 20, 50}}, {"b", {0, 50, 20, 50}}}));
}

TEST_F(TextTest, ColourTagsDrawInTheirColourAndVisibleCharactersCutTheText) {
    auto* t = Label("a <color=#FF0000>red</color> é", 1000, 100);
    t->color = Color(0, 0, 1);
    Frame();
    const auto& c = renderer.Commands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].text, "a");
    EXPECT_EQ(c[1].text, "red");
    EXPECT_EQ(c[1].color, Color(1, 0, 0));
    // The space after "a" is not in the drawn text but still takes its 20, so "red" starts at 40.
    EXPECT_EQ(c[1].rect.x, 40);
    EXPECT_EQ(c[2].text, "é");
    EXPECT_EQ(c[2].color, Color(0, 0, 1));
    // Tags do not count: "a", a space, "red", a space and "é" make 7.
    EXPECT_EQ(t->CharacterCount(), 7u);

    t->maxVisibleCharacters = 4;  // "a", the space, "re"
    Frame();
    ASSERT_EQ(renderer.Commands().size(), 2u);
    EXPECT_EQ(renderer.Commands()[1].text, "re");
    EXPECT_EQ(renderer.Commands()[1].rect.x, 40) << "the layout is that of the whole text";

    t->maxVisibleCharacters = 0;
    Frame();
    EXPECT_TRUE(renderer.Commands().empty());

    t->richText = false;
    // Lifts the limit of 0 set above, which would otherwise still hide everything.
    t->maxVisibleCharacters = -1;
    Frame();
    ASSERT_EQ(renderer.Commands().size(), 1u);
    EXPECT_EQ(renderer.Commands()[0].text, "a <color=#FF0000>red</color> é");
}

}  // namespace

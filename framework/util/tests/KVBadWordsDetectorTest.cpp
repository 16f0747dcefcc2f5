#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/testsupport/TempDir.h"
#include "framework/util/KVBadWordsDetector.h"

namespace {

// Serves a word list of the test's own as the resource "BadWordsList".
class BadWordsFixture : public testing::Test {
protected:
    void WriteList(const std::string& json) {
        std::ofstream(dir / "BadWordsList.json") << json;
        Engine::Resources::SetRoot(dir.Path());
    }

    Engine::Testing::TempDir dir;
};

TEST_F(BadWordsFixture, DetectsListedWordsWithLookAlikesAnywhereInEitherCase) {
    WriteList(R"(["beast", "fog", "a.b(c"])");
    KVKit::KVBadWordsDetector detector;
    struct Case {
        const char* text;
        bool bad;
    };
    const std::vector<Case> cases = {
        {"beast", true},
        {"b3@$7", true},            // look-alikes from the table
        {"BeAsT", true},            // either case
        {"the beastly one", true},  // not anchored
        {"b4ast", false},           // 4 is no look-alike of a
        {"bea st", false},          // a blank is no look-alike of s here: "st" still has to follow
        {"fog", true},
        {"pog", true},  // p and h each stand for f, one character each
        {"f0g", true},
        {"a.b(c", true},   // signs outside the table stand for themselves
        {"axb(c", false},  // "." is not a wildcard
        {"", false},
        {"friendly text", false},
        // False positives the table's blanks give: a blank matches inside most classes.
        {"be st", true},     // a blank in place of the a
        {"hog", true},       // h alone stands for f
        {"the  ast", true},  // two blanks in place of b and e
    };
    for (const Case& c : cases) EXPECT_EQ(detector.IsBadWord(c.text), c.bad) << '"' << c.text << '"';
}

TEST_F(BadWordsFixture, BuildsOnePatternPerWordFromTheTable) {
    WriteList(R"(["ab", "Z9", "k("])");
    KVKit::KVBadWordsDetector detector;
    EXPECT_EQ(detector.Patterns(), (std::vector<std::string>{"[a @][b i3]", "Z9", "([c ( k])\\("}));
}

TEST_F(BadWordsFixture, EmptyListOrEmptyWordAcceptsEveryText) {
    for (const char* list : {"[]", R"([""])"}) {
        WriteList(list);
        KVKit::KVBadWordsDetector detector;
        EXPECT_FALSE(detector.IsBadWord("anything at all")) << list;
        EXPECT_FALSE(detector.IsBadWord("")) << list;
    }
}

TEST_F(BadWordsFixture, MissingOrMalformedListFailsConstruction) {
    Engine::Resources::SetRoot(dir.Path());
    EXPECT_THROW(KVKit::KVBadWordsDetector{}, std::runtime_error) << "no resource";
    for (const char* list : {"{}", R"(["ok", 3])", "not json", R"("word")"}) {
        WriteList(list);
        EXPECT_THROW(KVKit::KVBadWordsDetector{}, std::runtime_error) << list;
    }
}

TEST(BadWordsShippedList, LoadsAndCatchesDisguisedWordsButNotThePlainGameTexts) {
    Engine::Resources::SetRoot(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources");
    KVKit::KVBadWordsDetector detector;
    Engine::Resources::SetRoot({});
    EXPECT_TRUE(detector.IsBadWord("SH!T happens"));
    EXPECT_TRUE(detector.IsBadWord("you b1tch"));
    for (const char* text : {"Classic", "Nonogram", "First_Steps", "PlayerOne", "Grandmaster 2026"})
        EXPECT_FALSE(detector.IsBadWord(text)) << text;
}

}  // namespace

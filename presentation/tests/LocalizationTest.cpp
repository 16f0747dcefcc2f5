/*
 * Checks how localized texts are merged from JSON, looked up with fallbacks, formatted and
 * decoded, and how the current language is chosen, stored and announced. The store is static, so a
 * table test that needs a fresh one per row disposes of it first, and a change listener or log
 * capture is created only after the setup calls whose effects it should not see. A second group of
 * checks compares the file check with a plain JSON reader. The last ones hold the authored texts
 * against keys scanned out of the screens' source code, and check the table of cultures.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/testsupport/LogCapture.h"
#include "framework/util/TextFormat.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/tests/LocalizationTestSupport.h"

using Engine::LogType;
using Engine::Testing::LogCapture;
using OstrelLocalization::UI::LanguageMap;
using OstrelLocalization::UI::Localization;
using OstrelLocalization::UI::LocalizationUtils;
using PresentationTest::LocalizationFixture;

namespace {

using Strings = std::vector<std::string>;

// German lacks Play on purpose: the fallback and "added later" cases depend on that gap.
constexpr const char* kGeneral = R"({"en": {"Title": "Puzzle", "Play": "Play"},
                                     "de": {"Title": "Rätsel"}})";
// Title clashes with the one in kGeneral, while Map and the language es are new, so one merge
// shows both the conflict rule and the adding rule.
constexpr const char* kCampaign = R"({"en": {"Title": "Campaign title", "Map": "Map"},
                                      "es": {"Title": "Rompecabezas"}})";

// Records each language change as an (old, new) pair for as long as it lives. The listener holds a
// pointer to this object, so it has to stay where it was built and must not be copied or moved.
struct ChangeLog {
    int token = 0;
    std::vector<std::pair<std::string, std::string>> calls;
    ChangeLog() {
        token = Localization::AddLanguageChangeListener(
            [this](const std::string& o, const std::string& n) { calls.emplace_back(o, n); });
    }
    // The destructor body runs before the members are destroyed, so the listener is gone before
    // the vector it writes to. This also holds when a failed ASSERT leaves the test early.
    ~ChangeLog() { Localization::RemoveLanguageChangeListener(token); }
};

}  // namespace

// Gives these tests their own suite name; the fixture starts each one with debug texts off, the
// locale en_US and preferences in a temporary folder.
class LocalizationTest : public LocalizationFixture {};

TEST_F(LocalizationTest, FirstFileToBringAKeyWinsAndNewLanguagesGoLast) {
    struct Case {
        std::vector<const char*> files;
        std::string title;
        Strings languages;
    };
    // With kGeneral first the languages start as en, de and kCampaign appends es; with kCampaign
    // first they start as en, es and de is appended. Title comes from whichever file was merged
    // first.
    const std::vector<Case> cases = {
        {{kGeneral, kCampaign}, "Puzzle", {"en", "de", "es"}},
        {{kCampaign, kGeneral}, "Campaign title", {"en", "es", "de"}},
    };
    for (const auto& c : cases) {
        // Without this the second row would merge into the first row's texts, and its Title would
        // still be "Puzzle".
        Localization::Dispose();
        for (const char* file : c.files) Merge(file);
        EXPECT_EQ(Localization::Get("Title"), c.title);
        EXPECT_EQ(Localization::Languages(), c.languages);
        // Keys a known language lacked are added: both files' English keys are there.
        EXPECT_EQ(Localization::Get("Play"), "Play");
        EXPECT_EQ(Localization::Get("Map"), "Map");
    }
    // This sees the store left by the last row: kCampaign brought Title and Map, then kGeneral
    // could only append Play. Swapping the rows would change the expected order.
    EXPECT_EQ(Localization::Keys(), (Strings{"Title", "Map", "Play"}));
}

TEST_F(LocalizationTest, MergingAgainChangesNothingButRaisesTheEventEachTime) {
    Merge(kGeneral);
    Localization::SetCurrentLanguage("de");
    // Created after the switch to de, so that change is not among the recorded calls.
    ChangeLog log;
    Merge(kGeneral);
    // German already has a Title, so "Anders" is dropped and the German map keeps its single
    // entry.
    Merge(R"({"de": {"Title": "Anders"}})");
    EXPECT_EQ(Localization::Get("Title"), "Rätsel");
    EXPECT_EQ(Localization::LocalizationData().Find("de")->size(), 1u);
    using Call = std::pair<std::string, std::string>;
    // A merge announces itself with the current language as both old and new value, even if it
    // added no text. Listeners therefore cannot take a call as proof that the language differs.
    EXPECT_EQ(log.calls, (std::vector<Call>{{"de", "de"}, {"de", "de"}}));
}

TEST_F(LocalizationTest, LookupsAndFallbacks) {
    struct Case {
        const char* name;
        bool debugTexts;
        const char* language;
        const char* key;
        // An optional, because a release miss in every language gives no text at all, which is a
        // different answer from an empty text.
        std::optional<std::string> expected;
        const char* errorLogged;  // nullptr: no log at all
    };
    const std::vector<Case> cases = {
        {"present", false, "de", "Title", "Rätsel", nullptr},
        {"release falls back to English", false, "de", "Play", "Play", "Key Play was not found in language de"},
        {"debug shows the key in red", true, "de", "Play", "<color=#FF0000FF>Play</color>",
         "Key Play was not found in language de"},
        {"release miss everywhere gives no text", false, "de", "Nope", std::nullopt, "Key Nope was not found"},
        {"empty key", false, "de", "", "", nullptr},
    };
    Merge(kGeneral);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The override and the current language outlast a row, so each row sets both itself.
        Localization::SetDebugTextsOverride(c.debugTexts);
        Localization::SetCurrentLanguage(c.language);
        // Starts after the language switch, so the check for an empty log judges the lookup alone.
        Engine::Testing::LogCapture logs;
        EXPECT_EQ(Localization::Get(c.key), c.expected);
        if (c.errorLogged) {
            EXPECT_TRUE(logs.Contains(LogType::Error, c.errorLogged));
        } else {
            EXPECT_TRUE(logs.Empty());
        }
    }
}

TEST_F(LocalizationTest, GetAndFormatFillsWhatItCanAndNeverThrows) {
    Merge(R"({"en": {"Two": "{0} of {1}", "Pad": "[{0,4}]", "Braces": "{{{0}}}", "Broken": "50% {off"}})");
    struct Case {
        const char* key;
        Strings args;
        std::string expected;
        bool warns;
    };
    // Surplus values are ignored without a warning, while a placeholder lacking its value stays in
    // the text as written and warns. In "[{0,4}]" the value is right-aligned to four characters,
    // so 7 gets three spaces. In "{{{0}}}" the outer pairs are escaped braces around {0}, giving
    // "{x}".
    const std::vector<Case> cases = {
        {"Two", {"3", "10"}, "3 of 10", false}, {"Two", {"3", "10", "extra"}, "3 of 10", false},
        {"Two", {"3"}, "3 of {1}", true},       {"Two", {}, "{0} of {1}", true},
        {"Pad", {"7"}, "[   7]", false},        {"Braces", {"x"}, "{x}", false},
        {"Broken", {"x"}, "50% {off", true},    {"Missing", {"x"}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(c.args.size()) + " values");
        Engine::Testing::LogCapture logs;
        std::string text;
        // A failed ASSERT leaves the whole test, so the rows after it would not run.
        ASSERT_NO_THROW(text = Localization::GetAndFormat(c.key, c.args));
        EXPECT_EQ(text, c.expected);
        // Looks for warnings that name the key, and requires their absence where the row says so.
        // Other log types are not judged, so a missing key may still log an error.
        EXPECT_EQ(logs.Contains(LogType::Warning, c.key), c.warns);
    }
}

TEST_F(LocalizationTest, CurrentLanguageFollowsTheDeviceOnceThenTheStoredChoice) {
    struct Case {
        const char* locale;
        const char* file;
        std::string expected;
        const char* infoLogged;
    };
    // A language may be listed in a file by its short name (pt) or its full one (German), and
    // English too is found under either. The locale xx_YY is not recognized, so its name is blank
    // in the message, which explains the two spaces in a row there.
    const std::vector<Case> cases = {
        {"pt_BR.UTF-8", R"({"English": {"A": "a"}, "pt": {"A": "á"}})", "pt", nullptr},
        {"pt_PT.UTF-8", R"({"English": {"A": "a"}})", "English",
         "The system language was recognized as Portuguese but there is no localization for the language configured."},
        {"de_DE.UTF-8", R"({"en": {"A": "a"}, "German": {"A": "ä"}})", "German", nullptr},
        {"xx_YY", R"({"es": {"A": "a"}, "en": {"A": "b"}})", "en",
         "The system language was recognized as  but there is no localization"},
        // Neither the device language nor English is loaded: English is chosen all the same.
        {"fr_FR.UTF-8", R"({"de": {"A": "a"}})", "en", "recognized as French"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        Localization::Dispose();
        // The choice made in the previous row was written to the preferences, and a stored choice
        // is considered before the device language, so it has to go as well.
        Engine::PlayerPrefs::DeleteAll();
        SetDeviceLocale(c.locale);
        Merge(c.file);
        Engine::Testing::LogCapture logs;
        EXPECT_EQ(Localization::CurrentLanguage(), c.expected);
        // Reading the current language is what stores it: nothing in this row has set a language
        // explicitly.
        EXPECT_EQ(StoredLanguage(), c.expected);
        if (c.infoLogged) {
            EXPECT_TRUE(logs.Contains(LogType::Log, c.infoLogged));
        }
        // The choice is fixed: a later device language is not followed.
        SetDeviceLocale("es_ES.UTF-8");
        // The xx_YY row is the telling one: its file does contain es, so following the new device
        // language would turn "en" into "es".
        EXPECT_EQ(Localization::CurrentLanguage(), c.expected);
    }
}

TEST_F(LocalizationTest, StoredChoiceOfAnUnloadedLanguageIsReplaced) {
    // Written straight to the preferences, before any text is loaded, as if left over from an
    // earlier run. kGeneral has only en and de, so this choice cannot be honoured.
    Engine::PlayerPrefs::SetString(Localization::CURRENT_LANGUAGE_PREF_KEY, "fr");
    SetDeviceLocale("de_AT.UTF-8");
    Merge(kGeneral);
    // The region does not matter: de_AT finds the German texts listed as de.
    EXPECT_EQ(Localization::CurrentLanguage(), "de");
    EXPECT_EQ(StoredLanguage(), "de");
}

TEST_F(LocalizationTest, SettingTheLanguage) {
    Merge(kGeneral);
    // This read also fixes and stores "en", which the checks below rely on as the old language and
    // as the stored value.
    ASSERT_EQ(Localization::CurrentLanguage(), "en");
    ChangeLog log;

    // A language that is not loaded is refused as a whole: no event is raised and the stored
    // choice stays.
    Localization::SetCurrentLanguage("fr");
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(StoredLanguage(), "en");

    Localization::SetCurrentLanguage("de");
    // Setting the language that is already current still raises the event, hence the second
    // recorded pair of de and de.
    Localization::SetCurrentLanguage("de");
    using Call = std::pair<std::string, std::string>;
    EXPECT_EQ(log.calls, (std::vector<Call>{{"en", "de"}, {"de", "de"}}));
    EXPECT_EQ(StoredLanguage(), "de");
    EXPECT_EQ(Localization::Get("Title"), "Rätsel");
}

TEST_F(LocalizationTest, EmptyStoreAnswersHarmlesslyUntilTheNextMerge) {
    Engine::Testing::LogCapture logs;
    ChangeLog changes;
    // With no texts loaded there is no language to switch to, so the request is dropped without an
    // event and without storing anything.
    Localization::SetCurrentLanguage("en");
    EXPECT_TRUE(changes.calls.empty());
    EXPECT_FALSE(Localization::IsInit());
    EXPECT_EQ(Localization::Languages(), std::nullopt);
    EXPECT_EQ(Localization::Keys(), std::nullopt);
    EXPECT_EQ(Localization::CurrentLanguage(), "");
    EXPECT_TRUE(logs.Contains(LogType::Error, "Localization not initialized. Cannot get default language."));
    EXPECT_EQ(StoredLanguage(), "");

    Merge(kGeneral);
    Localization::Dispose();
    // Drops the errors logged by the first half, so the count below covers only the two lookups
    // that follow.
    logs.Clear();
    EXPECT_EQ(Localization::Get("Title"), "");
    EXPECT_FALSE(Localization::Contains("Title"));
    // One error comes from Get and one from Contains.
    EXPECT_EQ(logs.Count(LogType::Error, "Localization has not been initialized"), 2);

    // Disposing is not final: the next merge fills the store again and lookups work as before.
    Merge(kGeneral);
    EXPECT_EQ(Localization::Get("Title"), "Puzzle");
    EXPECT_TRUE(Localization::Contains("Title"));
}

TEST_F(LocalizationTest, TextFilesOfTheWrongShapeThrowOutOfInit) {
    // In turn: cut off text, a root that is not an object, a language that is not an object, and a
    // text that is not a string.
    for (const char* text : {"{", "[1, 2]", R"({"en": "flat"})", R"({"en": {"A": 3}})"}) {
        SCOPED_TRACE(text);
        Engine::TextAsset file("General.txt", text);
        EXPECT_ANY_THROW(Localization::Init(file));
        // The store is not disposed of between rows, so each row counts on the failed load before
        // it having left nothing behind.
        EXPECT_FALSE(Localization::IsInit());
    }
}

namespace {

// The whole file read by the JSON reader at once: what the checking pass must agree with.
std::optional<LanguageMap> ReadWithTheJsonReader(const std::string& text) {
    // An empty result means "refused". A wrong root or language type returns it directly, while
    // syntax errors and non-string texts arrive as exceptions.
    try {
        // The ordered variant keeps keys in file order. The default JSON type sorts them, and the
        // comparison of entries would then fail on order alone.
        const auto json = nlohmann::ordered_json::parse(text);
        if (!json.is_object()) return std::nullopt;
        LanguageMap result;
        for (const auto& [language, texts] : json.items()) {
            if (!texts.is_object()) return std::nullopt;
            OstrelLocalization::UI::TextMap map;
            // Asking for a string throws on a number, null, array or object, which is how such
            // texts end up refused.
            for (const auto& [key, value] : texts.items()) map.Add(key, value.get<std::string>());
            result.Add(language, std::move(map));
        }
        return result;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Flattens the map into nested vectors, so that equality also compares the order of the languages
// and of the keys within them.
std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> Entries(const LanguageMap& map) {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> entries;
    for (const auto& [language, texts] : map) entries.emplace_back(language, std::vector(texts.begin(), texts.end()));
    return entries;
}

}  // namespace

// The file is checked without decoding it: the check accepts exactly the files the JSON reader
// reads into languages of texts, and decoding the languages it finds gives what the reader gives.
TEST_F(LocalizationTest, TheFileCheckAcceptsWhatTheJsonReaderAccepts) {
    // The expected result comes from the JSON reader, not from a row's place in the list. The byte
    // order mark has no comma after it, so it joins the next literal into one file. Where a
    // language repeats, the later block replaces the earlier one in its first position: en holds
    // just B, then comes de. The UTF-8 rows sit at the borders: ED 9F BF and F4 8F BF BF are
    // valid, while ED A0 80 is a surrogate and F5 starts a value beyond U+10FFFF.
    const std::vector<std::string> files = {
        R"({"en": {"A": "a", "B": "b"}, "de": {"A": "ä"}})",
        "\xEF\xBB\xBF"
        R"({"en": {"A": "a"}})",
        " \t\r\n{ \"en\" : { \"A\" : \"a\" } , \"de\":{}}\n ",
        R"({})",
        R"({"en": {}})",
        R"({"en": {"Esc": "q\" b\\ s\/ \b\f\n\r\t \u00e4 \ud83d\ude00 \u0000"}})",
        "{\"en\": {\"Utf8\": \"\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80 \xED\x9F\xBF \xF4\x8F\xBF\xBF\"}}",
        R"({"en": {"A": "first", "A": "last"}, "de": {"A": "1"}, "en": {"B": "again"}})",
        R"({"e\u006e": {"A": "a"}})",
        // Refused.
        "",
        "{",
        R"({"en": {"A": "a"})",
        R"({"en": {"A": "a"},})",
        R"({"en": {"A": "a",}})",
        R"({"en": {"A": "a"}} x)",
        R"({"en": {"A": "a"}}{})",
        R"([1, 2])",
        R"({"en": "flat"})",
        R"({"en": {"A": 3}})",
        R"({"en": {"A": null}})",
        R"({"en": {"A": {"B": "b"}}})",
        R"({"en": {"A": ["a"]}})",
        R"({en: {"A": "a"}})",
        R"({"en": {"A" "a"}})",
        R"({"en": {"A": "bad \x escape"}})",
        R"({"en": {"A": "short \u12"}})",
        R"({"en": {"A": "lone \ud83d high"}})",
        R"({"en": {"A": "lone \ude00 low"}})",
        R"({"en": {"A": "\ud83d\u0041 pair"}})",
        "{\"en\": {\"A\": \"tab\tinside\"}}",
        "{\"en\": {\"A\": \"overlong \xC0\x80\"}}",
        "{\"en\": {\"A\": \"surrogate \xED\xA0\x80\"}}",
        "{\"en\": {\"A\": \"too high \xF5\x80\x80\x80\"}}",
        "{\"en\": {\"A\": \"cut \xE2\x82\"}}",
        "{\"en\": {\"A\": \"stray \x80\"}}",
        "{\"en\": {\"A\": \"unterminated}}",
        R"({"en": {"A": "a"} /* comment */})",
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const auto expected = ReadWithTheJsonReader(file);
        if (!expected) {
            // The index pass has to refuse the file by itself, without any language being decoded.
            // The loop then moves on, as there is no expected map to compare with.
            EXPECT_ANY_THROW(LocalizationUtils::IndexLanguages(file));
            continue;
        }
        LanguageMap parsed;
        ASSERT_NO_THROW(parsed = LocalizationUtils::ParseJson(file));
        EXPECT_EQ(Entries(parsed), Entries(*expected));
    }
}

// Only what is read is decoded: a merged file's languages wait until one is read, the current one
// first; another is decoded when the player switches to it, with every file merged before in its
// order (the first text of a key wins), and a file that fails the check merges nothing.
TEST_F(LocalizationTest, LanguagesAreDecodedWhenFirstReadInMergeOrder) {
    Merge(kGeneral);
    // German Title is already taken by kGeneral, so this file adds Play to de and the whole of es.
    Merge(R"({"de": {"Title": "Anders", "Play": "Spielen"}, "es": {"Play": "Jugar"}})");
    EXPECT_EQ(Localization::Languages(), (Strings{"en", "de", "es"}));
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    // Listing the languages and picking the current one need only the names, so no texts have been
    // decoded yet.
    EXPECT_TRUE(Localization::DecodedLanguages().empty());

    EXPECT_EQ(Localization::Get("Title"), "Puzzle");
    EXPECT_EQ(Localization::DecodedLanguages(), (Strings{"en"}));

    // A file merged after the current language was decoded joins it at once when read.
    Merge(R"({"en": {"Title": "Later", "Map": "Map"}, "de": {"Map": "Karte"}})");
    EXPECT_EQ(Localization::Get("Map"), "Map");
    EXPECT_EQ(Localization::Get("Title"), "Puzzle");
    // The third file also has German texts, but they stay undecoded while only English is read.
    EXPECT_EQ(Localization::DecodedLanguages(), (Strings{"en"}));

    Localization::SetCurrentLanguage("de");
    // Switching alone decodes nothing; the first lookup below does.
    EXPECT_EQ(Localization::DecodedLanguages(), (Strings{"en"}));
    // The three German texts come from three files: Title from the first, Play from the second and
    // Map from the third. The key order below follows the same sequence.
    EXPECT_EQ(Localization::Get("Title"), "Rätsel");
    EXPECT_EQ(Localization::Get("Play"), "Spielen");
    EXPECT_EQ(Localization::Get("Map"), "Karte");
    EXPECT_EQ(Localization::Keys("de"), (Strings{"Title", "Play", "Map"}));
    EXPECT_EQ(Localization::DecodedLanguages(), (Strings{"en", "de"}));

    // Texts added to the current language come after every file merged into it before.
    Localization::SetCurrentLanguage("es");
    OstrelLocalization::UI::TextMap extra;
    extra.Add("Play", "Otro");
    extra.Add("Map", "Mapa");
    // No Spanish text has been read at this point. The merged "Jugar" must still win over "Otro",
    // so the added texts may not overtake files that are waiting to be decoded.
    Localization::AddLocalizationStringsToCurrentLanguage(extra);
    EXPECT_EQ(Localization::Get("Play"), "Jugar");
    EXPECT_EQ(Localization::Get("Map"), "Mapa");

    // The fr part is valid and comes first, but the number under de spoils the file. A merge is
    // all or nothing, so fr must not show up in the list below.
    EXPECT_ANY_THROW(Merge(R"({"fr": {"Title": "Casse-tête"}, "de": {"Title": 3}})"));
    EXPECT_EQ(Localization::Languages(), (Strings{"en", "de", "es"}));
    // Title, Play and Map, as before the refused merge.
    EXPECT_EQ(Localization::LocalizationData().Find("de")->size(), 3u);
}

TEST_F(LocalizationTest, PathFormLoadsOnceAndReportsAMissingResource) {
    Engine::Testing::TempDir resources;
    Engine::Resources::SetRoot(resources.Path());
    {
        Engine::Testing::LogCapture logs;
        // The resource root is still an empty folder here. A missing file is reported in the log
        // and not thrown, unlike a file of the wrong shape.
        Localization::Init("Localization/General");
        EXPECT_TRUE(
            logs.Contains(LogType::Error, "Couldn't find default localization file at path: Localization/General"));
        EXPECT_FALSE(Localization::IsInit());
    }
    // The folder has to exist first, because opening an output stream does not create directories.
    std::filesystem::create_directories(resources / "Localization");
    // The temporary stream is closed at the end of the statement, so the text is on disk before it
    // is loaded.
    std::ofstream(resources / "Localization" / "General.json") << kGeneral;
    std::ofstream(resources / "Other.json") << kCampaign;
    Localization::Init("");
    Localization::Init("Other");  // ignored: already initialised
    // Had the second call merged kCampaign, es would be listed as well.
    EXPECT_EQ(Localization::Languages(), (Strings{"en", "de"}));
}

TEST_F(LocalizationTest, AddingToTheCurrentLanguageKeepsKnownTextsAndRaisesNothing) {
    Merge(kGeneral);
    Localization::SetCurrentLanguage("de");
    // Unlike a merge, which raises the event even when it adds nothing, adding texts to the
    // current language must leave this log empty.
    ChangeLog log;
    OstrelLocalization::UI::TextMap extra;
    extra.Add("Title", "Neu");
    extra.Add("Play", "Spielen");
    Localization::AddLocalizationStringsToCurrentLanguage(extra);
    EXPECT_EQ(Localization::Get("Title"), "Rätsel");
    EXPECT_EQ(Localization::Get("Play"), "Spielen");
    EXPECT_TRUE(log.calls.empty());
}

// The authored general file: every language holds exactly the keys of English, and every text
// parses as a composite format.
TEST_F(LocalizationTest, GeneralTextFileHasTheSameKeysInEveryLanguage) {
    std::ifstream in(std::string(QUINTARA_TEST_ASSETS) + "/localization/General.json");
    ASSERT_TRUE(in) << "assets/localization/General.json is missing";
    std::stringstream text;
    text << in.rdbuf();
    const LanguageMap general = LocalizationUtils::ParseJson(text.str());
    EXPECT_EQ(general.KeyList(), (Strings{"en", "es", "de"}));
    const auto englishKeys = general.Find("en")->KeyList();
    const std::set<std::string> english(englishKeys.begin(), englishKeys.end());
    for (const auto& [language, texts] : general) {
        SCOPED_TRACE(language);
        const auto keys = texts.KeyList();
        // Compared as sets, so languages may list their keys in different orders, but a key
        // missing or surplus in one of them fails.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), english);
        for (const auto& [key, value] : texts) EXPECT_FALSE(value.empty()) << key;
    }
}

namespace {

LanguageMap ReadGeneralTexts() {
    std::ifstream in(std::string(QUINTARA_TEST_ASSETS) + "/localization/General.json");
    std::stringstream text;
    text << in.rdbuf();
    return LocalizationUtils::ParseJson(text.str());
}

// A file that cannot be opened gives an empty string; the key scan reports that as a failure with
// the file's name.
std::string ReadSource(const std::filesystem::path& relative) {
    std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every text key the popups, the level screen, its tutorials and the start-up screen look up, read from their sources:
// whole keys written as literals, plus the confirmation popups' prefixes joined to each suffix they append.
std::set<std::string> KeysLookedUpByScreens() {
    // Paths are relative to the source root, like those the folder loop adds, so the parent folder
    // can be compared with "screens/popups" further down. The folder walk does not enter
    // subfolders, so a screen in a new folder is scanned only once that folder is listed.
    std::vector<std::filesystem::path> files = {"startup/boot/GameInitializationGraphics.h",
                                                "startup/boot/GameInitializationGraphics.cpp",
                                                "startup/boot/PopupDownloadDLC.h", "startup/boot/PopupDownloadDLC.cpp"};
    for (const char* folder :
         {"screens/popups",   "screens/tutorial", "screens/shop",     "screens/map",     "screens/levelselect",
          "screens/buypack",  "screens/special",  "screens/daily",    "screens/menubar", "screens/notifications",
          "screens/surprise", "screens/settings", "screens/cloud",    "screens/support", "puzzle/hud",
          "puzzle/lives",     "puzzle/powerups",  "puzzle/endscreen", "tutorial/first",  "tutorial/levels",
          "screens/erase",    "screens/vip",      "puzzle/skiplevel", "screens/survey",  "screens/rating",
          "screens/share"})
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(QUINTARA_SOURCE_DIR) / folder))
            if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), QUINTARA_SOURCE_DIR));
    // Group 1 matches if a plus sign stands before the literal, which marks a suffix; group 2 is
    // the key text. So prefix + "CancelButtonLocaleKey" gives a suffix, and
    // "LoadingScreenBarLocaleKey" on its own gives a whole key. The pattern itself contains a
    // parenthesis followed by a quote, so the raw string needs its own delimiter.
    const std::regex literal(R"re((\+\s*)?"([A-Za-z0-9_]+LocaleKey)")re");
    std::set<std::string> keys, suffixes;
    std::string popupSources;
    for (const auto& file : files) {
        const std::string source = ReadSource(file);
        EXPECT_FALSE(source.empty()) << file;
        if (file.parent_path() == "screens/popups") popupSources += source;
        // Suffixes are joined to the confirmation popups' prefixes only; elsewhere a joined key
        // names content texts (a package's title), which the content brings.
        const bool popup = file.parent_path() == "screens/popups";
        // The match iterator refers to the source text, which therefore has to stay alive and
        // unchanged during the loop.
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            if (!(*it)[1].matched)
                keys.insert((*it)[2].str());
            else if (popup)
                suffixes.insert((*it)[2].str());
        }
    }
    for (const char* prefix : {"SkipTutorial", "ExitGame"}) {
        // The prefixes are written out here by hand, so this check fails when the popups stop
        // using one of them as a literal.
        EXPECT_NE(popupSources.find('"' + std::string(prefix) + '"'), std::string::npos) << prefix;
        // Each suffix is joined to both prefixes: CancelButtonLocaleKey asks for
        // SkipTutorialCancelButtonLocaleKey and ExitGameCancelButtonLocaleKey. A suffix used in a
        // popup thus needs a text under each prefix.
        for (const auto& suffix : suffixes) keys.insert(prefix + suffix);
    }
    return keys;
}

}  // namespace

// Each key a popup or the start-up screen shows has a text in every language, and that text
// formats with the values its screen passes (the progress label gets the percentage).
TEST(GeneralTexts, EveryKeyTheScreensLookUpHasAUsableTextInEveryLanguage) {
    const LanguageMap general = ReadGeneralTexts();
    // With no languages the loops below would not run and the test would pass without checking a
    // text.
    ASSERT_FALSE(general.empty());
    const std::set<std::string> keys = KeysLookedUpByScreens();
    // The scan reaches both the literal keys and the prefixed confirmation keys.
    for (const char* expected : {"CloudSaveAutomaticSyncErrorTitleLocaleKey", "LoadingScreenBarLocaleKey",
                                 "SkipTutorialCancelButtonLocaleKey", "ExitGameConfirmButtonLocaleKey"})
        EXPECT_TRUE(keys.contains(expected)) << expected;
    for (const auto& [language, texts] : general) {
        SCOPED_TRACE(language);
        for (const auto& key : keys) {
            const std::string* text = texts.Find(key);
            if (!text) {
                // Recorded without stopping, so one run lists the missing texts of all languages;
                // the null pointer is skipped before it is used.
                ADD_FAILURE() << key << " has no text";
                continue;
            }
            // The progress label and the level bar's number are the ones given a value.
            const bool progress = key == "LoadingScreenBarLocaleKey";
            // The end screen's best time takes the time.
            const bool bestTime = key == "ScreenGameOverBestRecordLocaleKey";
            const bool levelNumber = key == "NonogramHudLevelLocaleKey";
            // The coin-pack thanks and the VIP coins popup take an amount of coins.
            // The buy-pack popup's description and the pack-VIP offer's levels take a level count.
            // The survey popups take the survey's coins, the seasonal offer its level count.
            // The save-conflict popup's last-played sentence takes the time since, too.
            const bool coins = key == "FeedbackSCSuccessPurchaseDescriptionLocaleKey" ||
                               key == "PopupVipEarnedCoinsTitleLocaleKey" ||
                               key == "PopupBuyPackDescriptionLocaleKey" || key == "PopupPackVipOfferLevelsLocaleKey" ||
                               key == "PopupSurveyDescriptionLocaleKey" || key == "PopupSurveyRewardLocaleKey" ||
                               key == "SpecialOfferDescriptionLocaleKey" || key == "DataSyncDifferenceDateLocaleKey";
            // The surprise level's countdown takes the time left.
            const bool timeLeft = key == "SurpriseLevelTimerLocaleKey";
            // The share message takes the store link.
            const bool link = key == "ShareMessage_v1_LocaleKey";
            // A locked menu button's toast takes the stars that open it, the expert offer the stars
            // it spares the player.
            const bool stars = key == "MainMenuSpecialLockedLocaleKey" || key == "MainMenuSurpriseLockedLocaleKey" ||
                               key == "PopupExpertPurchaseNotEnoughStarsLocaleKey";
            // The pause popup's daily title takes the level's month and day.
            const bool day = key == "PopupPauseCurrentDailyLevelLocaleKey";
            // A key matched by none of the flags is formatted with no values. When a screen starts
            // passing a value to another text, its key has to join a flag above, or get a new one
            // with its own branch here.
            const std::vector<KVKit::FormatArg> values = progress   ? std::vector<KVKit::FormatArg>{"37"}
                                                         : link     ? std::vector<KVKit::FormatArg>{"https://q.example"}
                                                         : bestTime ? std::vector<KVKit::FormatArg>{"1:02:03"}
                                                         : levelNumber ? std::vector<KVKit::FormatArg>{"07"}
                                                         : coins       ? std::vector<KVKit::FormatArg>{"600"}
                                                         : timeLeft    ? std::vector<KVKit::FormatArg>{"2d 03:04:05"}
                                                         : day         ? std::vector<KVKit::FormatArg>{"March 05"}
                                                         : stars       ? std::vector<KVKit::FormatArg>{"10"}
                                                                       : std::vector<KVKit::FormatArg>{};
            std::string shown;
            EXPECT_NO_THROW(shown = KVKit::TextFormat::Format(*text, values)) << key << ": " << *text;
            if (progress) {
                // Formatting alone would accept a text without a placeholder, because surplus
                // values are ignored, so the value itself must be found in the result.
                EXPECT_NE(shown.find("37"), std::string::npos) << *text;
            }
            if (levelNumber) {
                // The value is passed as a string, so its leading zero has to survive the
                // formatting.
                EXPECT_NE(shown.find("07"), std::string::npos) << *text;
            }
            if (bestTime) {
                EXPECT_NE(shown.find("1:02:03"), std::string::npos) << *text;
            }
            if (coins) {
                EXPECT_NE(shown.find("600"), std::string::npos) << *text;
            }
            if (link) {
                EXPECT_NE(shown.find("https://q.example"), std::string::npos) << *text;
            }
            if (timeLeft) {
                EXPECT_NE(shown.find("2d 03:04:05"), std::string::npos) << *text;
            }
        }
    }
}

// Each row's device language carries the row's full name, and short names are unique.
TEST(LocalizationCultureInfo, RowsMatchTheDeviceLanguages) {
    const auto& rows = OstrelLocalization::LocalizationCultureInfo::AllCultureInfos();
    // Pins the size of the table, so adding or removing a row means changing this number too.
    EXPECT_EQ(rows.size(), 42u);
    std::set<std::string> names;
    for (const auto& row : rows) {
        EXPECT_EQ(Engine::Application::LanguageName(row.EngineLangType), row.FullName);
        // The insert reports false for a name already seen, which exposes two rows sharing a short
        // name.
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
    }
    // An unknown device language has no row and gives an empty optional, so callers have to check
    // before using the result.
    EXPECT_EQ(OstrelLocalization::LocalizationCultureInfo::Find(Engine::SystemLanguage::Unknown), std::nullopt);
    EXPECT_EQ(OstrelLocalization::LocalizationCultureInfo::Find(Engine::SystemLanguage::SerboCroatian)->Name, "sr");
}

/*
 * Checks that labels are translated from a locale's string file and keep their text where no
 * translation applies. Each test writes JSON under a temporary folder that SetUp configures as the
 * packaged data, then starts a table and reads labels or the table itself. The files must exist
 * before the table starts, and a label must be enabled after it to show a translation.
 */
#include "framework/i18n/KVI18n.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Text.h"
#include "framework/testsupport/FrameFixture.h"

namespace {

namespace fs = std::filesystem;
using KVKit::KVI18n;

class KVI18nTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Engine::Application::Configure({.dataDir = packaged.Path() / "data", .packagedDataDir = packaged.Path()});
    }
    void TearDown() override {
        Engine::Application::Configure({});
        FrameFixture::TearDown();
    }

    void WriteStrings(const std::string& locale, const std::string& json) {
        const fs::path folder = packaged.Path() / "Strings" / locale;
        fs::create_directories(folder);
        std::ofstream(folder / "Strings.json") << json;
    }

    // A table for `locale`, started, as the instance.
    KVI18n& Table(const std::string& locale) {
        auto* object = Engine::GameObject::Create("I18n");
        auto* table = object->AddComponent<KVI18n>();
        // Set before the frame that starts the component, so the start sees this locale.
        table->locale = locale;
        Frame();
        return *table;
    }

    // A label with `text` and its translator, enabled now.
    Engine::Text& Translated(const std::string& text) {
        auto* object = Engine::GameObject::Create("Label");
        // Kept inactive until the text is set, so the translator is first enabled with the
        // authored text in place.
        object->SetActive(false);
        auto* label = object->AddComponent<Engine::Text>();
        label->text = text;
        object->AddComponent<KVKit::KVI18nTextTranslator>();
        object->SetActive(true);
        return *label;
    }

    Engine::Testing::TempDir packaged;
};

TEST_F(KVI18nTest, LabelsShowTheTableOfTheLocaleAndKeepTextsThatAreNoKeys) {
    WriteStrings("de", R"({"play": "Spielen", "quit": "first", "quit": "Beenden"})");
    EXPECT_EQ(Translated("play").text, "play") << "no table yet: the authored text stays";
    Table("de");
    EXPECT_EQ(Translated("play").text, "Spielen");
    EXPECT_EQ(Translated("quit").text, "Beenden") << "a key seen twice keeps the later value";
    EXPECT_EQ(Translated("Hello there").text, "Hello there");
    EXPECT_EQ(KVI18n::GetText("missing"), "missing");
}

// A file that cannot be used leaves the table empty, so every label keeps its text.
TEST_F(KVI18nTest, AnUnusableFileLeavesTheTableEmpty) {
    WriteStrings("en", R"({"play": "Play"})");
    WriteStrings("xx", R"(["play", "Play"])");
    WriteStrings("yy", "{ not json");
    // An array as root, malformed JSON, a folder that does not exist, and two names that climb out
    // of their folder. "../Strings/en" would lead back to the valid English file if joined to the
    // path as it stands.
    for (const std::string locale : {"xx", "yy", "missing", "../Strings/en", ".."}) {
        auto& table = Table(locale);
        EXPECT_TRUE(table.strings.empty()) << locale;
        EXPECT_EQ(KVI18n::GetText("play"), "play") << locale;
        EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "")) << locale;
        // Removes this table before the next locale gets its own.
        Engine::Destroy(table.gameObject());
        Frame();
    }
    // The same file loads under its plain name, so the empty tables above are not due to the file.
    EXPECT_EQ(Table("en").strings.at("play"), "Play");
}

}  // namespace

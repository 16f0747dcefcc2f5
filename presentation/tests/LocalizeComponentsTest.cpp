#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/ImageLocalize.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "presentation/tests/LocalizationTestSupport.h"

using OstrelLocalization::UI::ImageLocalize;
using OstrelLocalization::UI::Localization;
using OstrelLocalization::UI::TextLocalize;

namespace {

constexpr const char* kTexts = R"({"en": {"Level": "Level {0}", "Title": "Puzzle", "Flag": "flags/en"},
                                    "de": {"Level": "Stufe {0}", "Title": "Rätsel", "Flag": "flags/de"}})";

}  // namespace

class LocalizeComponentsTest : public PresentationTest::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Merge(kTexts);
    }

    // An object with the given labels and a TextLocalize of `key`, woken after the key is set,
    // as a scene builder would do it.
    TextLocalize* MakeLabel(const std::string& key, bool plain = true, bool rich = false) {
        Engine::GameObject* go = Engine::GameObject::Create("label");
        go->SetActive(false);
        if (plain) go->AddComponent<Engine::Text>()->richText = false;
        if (rich) go->AddComponent<Engine::Text>()->richText = true;
        auto* localize = go->AddComponent<TextLocalize>();
        localize->key = key;
        go->SetActive(true);
        return localize;
    }
    static std::string Shown(TextLocalize* localize) {
        return localize->gameObject()->GetComponent<Engine::Text>()->text;
    }

    Engine::Runtime runtime_;
};

TEST_F(LocalizeComponentsTest, FollowsLanguageChangesWithItsValues) {
    TextLocalize* level = MakeLabel("Level");
    TextLocalize* title = MakeLabel("Title");
    EXPECT_EQ(Shown(level), "Level {0}");
    EXPECT_EQ(Shown(title), "Puzzle");

    level->ClearValues();
    level->InsertValue("3");
    EXPECT_EQ(Shown(level), "Level 3");

    Localization::SetCurrentLanguage("de");
    EXPECT_EQ(Shown(level), "Stufe 3");
    EXPECT_EQ(Shown(title), "Rätsel");

    // A new key shows unformatted; the kept values apply again at the next change.
    level->SetKey("Title");
    EXPECT_EQ(Shown(level), "Rätsel");
    level->SetKey("Level");
    EXPECT_EQ(Shown(level), "Stufe {0}");
    Localization::SetCurrentLanguage("en");
    EXPECT_EQ(Shown(level), "Level 3");
}

TEST_F(LocalizeComponentsTest, ValuesGivenBeforeTheLabelFirstWakesAreInItsFirstText) {
    // A screen fills in a hidden label (a time under a group the sequence shows later).
    Engine::GameObject* group = Engine::GameObject::Create("group");
    group->SetActive(false);
    Engine::GameObject* go = Engine::GameObject::Create("label", group);
    go->AddComponent<Engine::Text>();
    auto* localize = go->AddComponent<TextLocalize>();
    localize->key = "Level";
    localize->InsertValue("12");
    group->SetActive(true);
    EXPECT_EQ(Shown(localize), "Level 12");
    Localization::SetCurrentLanguage("de");
    EXPECT_EQ(Shown(localize), "Stufe 12");
}

TEST_F(LocalizeComponentsTest, EveryMergeRelocalizesEveryLiveComponentOnce) {
    TextLocalize* title = MakeLabel("Title");
    int writes = 0;
    const int token =
        Localization::AddLanguageChangeListener([&](const std::string&, const std::string&) { ++writes; });
    Localization::Dispose();
    Merge(R"({"en": {"Title": "From the campaign"}})");
    EXPECT_EQ(Shown(title), "From the campaign");
    EXPECT_EQ(writes, 1);
    Localization::RemoveLanguageChangeListener(token);
}

TEST_F(LocalizeComponentsTest, LabelsTheComponentWrites) {
    // Empty key: never written, not even on a language change.
    TextLocalize* empty = MakeLabel("");
    empty->gameObject()->GetComponent<Engine::Text>()->text = "scene text";
    Localization::SetCurrentLanguage("de");
    EXPECT_EQ(Shown(empty), "scene text");

    // Both a plain and a rich-text label get the text.
    TextLocalize* both = MakeLabel("Title", true, true);
    for (Engine::Text* label : both->gameObject()->GetComponents<Engine::Text>()) EXPECT_EQ(label->text, "Rätsel");

    // A label added after the component is found at the next localization.
    TextLocalize* late = MakeLabel("Title", false, false);
    auto* label = late->gameObject()->AddComponent<Engine::Text>();
    Localization::SetCurrentLanguage("en");
    EXPECT_EQ(label->text, "Puzzle");

    // A missing key in a release build shows an empty label.
    late->SetKey("Missing");
    EXPECT_EQ(label->text, "");
}

TEST_F(LocalizeComponentsTest, DestroyedComponentStopsListening) {
    TextLocalize* title = MakeLabel("Title");
    Engine::Ref<TextLocalize> ref(title);
    Engine::Destroy(title->gameObject());
    runtime_.Step(0.016);
    ASSERT_FALSE(ref);
    Localization::SetCurrentLanguage("de");  // would touch freed memory if still subscribed
    SUCCEED();
}

TEST_F(LocalizeComponentsTest, ImageShowsThePictureOfTheLanguage) {
    Engine::Testing::TempDir resources;
    Engine::Resources::SetRoot(resources.Path());
    std::filesystem::create_directories(resources / "flags");
    // Two 1×1 PNG pictures and one text resource.
    const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
        "\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41"
        "\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x00\x03\x01\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
        "\x60\x82",
        69);
    std::ofstream(resources / "flags" / "en.png", std::ios::binary) << png;
    std::ofstream(resources / "flags" / "de.png", std::ios::binary) << png;
    std::ofstream(resources / "flags" / "notapicture.json") << "{}";

    Engine::GameObject* go = Engine::GameObject::Create("flag");
    go->SetActive(false);
    auto* image = go->AddComponent<Engine::Image>();
    auto* localize = go->AddComponent<ImageLocalize>();
    localize->key = "Flag";
    go->SetActive(true);
    EXPECT_EQ(image->sprite, nullptr) << "loads when it first runs, over frames";
    runtime_.Step(0.016);
    runtime_.Step(0.016);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "en");

    Localization::SetCurrentLanguage("de");
    runtime_.Step(0.016);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "de");

    // A change while the object is inactive shows once it is active again.
    {
        Engine::Testing::LogCapture logs;
        go->SetActive(false);
        Localization::SetCurrentLanguage("en");
        runtime_.Step(0.016);
        EXPECT_EQ(image->sprite->name, "de");
        go->SetActive(true);
        runtime_.Step(0.016);
        EXPECT_EQ(image->sprite->name, "en");
        EXPECT_FALSE(logs.Contains(Engine::LogType::Warning, "routine cannot start"));
    }
    Localization::SetCurrentLanguage("de");
    runtime_.Step(0.016);

    // A path naming nothing keeps the picture; a resource that is no picture clears it.
    Merge(R"({"de": {"Gone": "flags/none", "Text": "flags/notapicture", "Escape": "../secret"}})");
    localize->SetKey("Gone");
    runtime_.Step(0.016);
    EXPECT_NE(image->sprite, nullptr);
    {
        Engine::Testing::LogCapture logs;
        localize->SetKey("Escape");
        runtime_.Step(0.016);
        EXPECT_NE(image->sprite, nullptr);
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "../secret"));
    }
    localize->SetKey("Text");
    runtime_.Step(0.016);
    EXPECT_EQ(image->sprite, nullptr);
    Engine::Resources::SetRoot({});
}

// End to end: the settings popup from the map, on the real boot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/IAuthProvider.h"
#include "app/tests/BootHarness.h"
#include "app/tests/BootStandInFixture.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/InfoSetter.h"
#include "framework/app/KVApp.h"
#include "framework/net/BackendSettings.h"
#include "framework/net/WebRequests.h"
#include "framework/privacy/PrivacyPolicy.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/settings/SettingsGraphics.h"
#include "startup/services/GameServices.h"
#include "tools/backendstandin/BackendStandIn.h"
#include "tools/backendstandin/TestCertificate.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::Click;
using BootHarness::FindUnder;
using OstrelLocalization::UI::Localization;
using Quintara::ServiceLocator::GameServices;
using Quintara::Settings::SettingsGraphics;
using Labels = std::map<std::string, std::string>;

BootHarness::BootOptions OnTheMap(const std::string& title = "settings") {
    BootHarness::BootOptions options;
    options.arrived = BootHarness::MapArrived;
    options.title = title;
    return options;
}

Engine::GameObject* MapButton(const std::string& name) {
    auto* scene = Engine::SceneManager::GetSceneByName("MapClassic");
    if (!scene) return nullptr;
    for (const auto& root : scene->GetRootGameObjects())
        if (auto* found = FindUnder(*root, name)) return found;
    return nullptr;
}

// Taps the map's settings button and waits until the popup is open.
SettingsGraphics* OpenSettings(Engine::Runtime& runtime, Engine::UiSystem& ui) {
    auto* button = MapButton("Settings");
    EXPECT_TRUE(button && button->activeInHierarchy()) << "the map shows its settings button";
    if (!button) return nullptr;
    Click(runtime, ui, *button);
    auto* popup = BootHarness::WaitForOpen<SettingsGraphics>(runtime, 600, std::chrono::microseconds(200));
    EXPECT_TRUE(popup) << "the settings popup opens";
    return popup;
}

// What every localized label on screen in the popup shows, by its object's name and key.
Labels VisibleLabels(SettingsGraphics& popup) {
    Labels labels;
    for (auto* localize : popup.gameObject()->GetComponentsInChildren<OstrelLocalization::UI::TextLocalize>())
        if (localize->gameObject()->activeInHierarchy() && localize->Text) labels[localize->key] = localize->Text->text;
    return labels;
}

void TapIn(Engine::Runtime& runtime, Engine::UiSystem& ui, SettingsGraphics& popup, const std::string& name) {
    auto* object = FindUnder(*popup.gameObject(), name);
    ASSERT_TRUE(object && object->activeInHierarchy()) << name << " is on screen";
    Click(runtime, ui, *object);
    Engine::Testing::StepFrames(runtime, 2);
}

}  // namespace

// A returning player opens the settings from the map: the language selector runs through the
// languages the game loaded, English, Spanish, German and round again, and every label of the popup
// follows each step; previous goes back the same way. The notification switch, the cloud login
// buttons, the terms link, the privacy settings and the user id are not on screen, the version is.
TEST(SettingsBootTest, TheLanguageSelectorCyclesThroughTheLoadedLanguagesAndEveryLabelFollows) {
    Engine::Testing::TempDir data;
    BootHarness::Boot(data.Path(), {}, nullptr);  // the first start ends on the tutorial level
    std::vector<std::string> languages, visited;
    std::vector<Labels> seen;
    std::vector<std::string> hidden;
    std::string version, back;
    bool closed = false;
    BootHarness::Boot(data.Path(), OnTheMap(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        Localization::SetCurrentLanguage("en");
        auto* popup = OpenSettings(runtime, ui);
        ASSERT_TRUE(popup);
        languages = popup->languagesList;
        visited.push_back(Localization::CurrentLanguage());
        seen.push_back(VisibleLabels(*popup));
        for (int step = 0; step < 3; ++step) {
            TapIn(runtime, ui, *popup, "NextLanguage");
            visited.push_back(Localization::CurrentLanguage());
            seen.push_back(VisibleLabels(*popup));
        }
        TapIn(runtime, ui, *popup, "PreviousLanguage");
        back = Localization::CurrentLanguage();
        for (const char* name : {"NotificationsRow", "FacebookLoginButton", "FacebookLogoutButton", "TermsOfServiceRow",
                                 "PrivacySettingsButton", "UserId"})
            if (auto* object = FindUnder(*popup->gameObject(), name); !object || object->activeInHierarchy())
                hidden.push_back(name);
        version = popup->VersionText->text;
        TapIn(runtime, ui, *popup, "CloseButton");
        closed = Engine::Testing::RunUntilAnswered(
            runtime, [] { return !Engine::SceneManager::IsSceneLoaded("Settings"); }, 600, Engine::Testing::kFrame,
            std::chrono::microseconds(200));
    });
    EXPECT_EQ(languages, (std::vector<std::string>{"en", "es", "de"}));
    EXPECT_EQ(visited, (std::vector<std::string>{"en", "es", "de", "en"}));
    EXPECT_EQ(back, "de") << "previous from the first language lands on the last";
    ASSERT_EQ(seen.size(), 4u);
    std::vector<std::string> keys;
    for (const auto& [key, text] : seen[0]) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"SettingsLanguageLocaleKey", "SettingsLanguageNameLocaleKey",
                                              "SettingsLikeUsLocaleKey", "SettingsMusicLocaleKey",
                                              "SettingsPrivacyPolicyLocaleKey", "SettingsSoundLocaleKey",
                                              "SettingsSupportLocaleKey", "SettingsTitleLocaleKey"}));
    EXPECT_EQ(seen[0].at("SettingsLanguageNameLocaleKey"), "English");
    EXPECT_EQ(seen[1].at("SettingsLanguageNameLocaleKey"), "Español");
    EXPECT_EQ(seen[2].at("SettingsLanguageNameLocaleKey"), "Deutsch");
    EXPECT_EQ(seen[2].at("SettingsTitleLocaleKey"), "Einstellungen");
    for (int step = 1; step <= 2; ++step)
        for (const auto& [key, text] : seen[step]) {
            EXPECT_NE(text, seen[step - 1].at(key)) << key << " did not change on step " << step;
            EXPECT_FALSE(text.empty()) << key;
        }
    EXPECT_EQ(seen[3], seen[0]) << "round again, English as before";
    EXPECT_TRUE(hidden.empty()) << "still on screen: " << testing::PrintToString(hidden);
    EXPECT_EQ(version.rfind("Version: 1.2.3 - ", 0), 0u) << version;
    EXPECT_TRUE(closed) << "the close button closes the popup";
}

// The privacy-policy link reaches the system's URL handler (captured here, nothing opens) with the
// studio's page.
TEST(SettingsBootTest, ThePrivacyLinkOpensThePrivacyPolicyPage) {
    Engine::Testing::TempDir data;
    BootHarness::Boot(data.Path(), {}, nullptr);
    std::vector<std::string> opened;
    BootHarness::Boot(data.Path(), OnTheMap(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        Engine::Application::SetUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto* popup = OpenSettings(runtime, ui);
        ASSERT_TRUE(popup);
        TapIn(runtime, ui, *popup, "PrivacyPolicyLink");
        Engine::Application::SetUrlOpener(nullptr);
    });
    EXPECT_EQ(opened, std::vector<std::string>{KVKit::PrivacyPolicy::DEFAULT_PRIVACY_POLICY_URL});
}

// The support button, at the loopback stand-in of the backends so the player has a game user: the
// mail link names the support address and carries the game user id, the version and the content
// state, formed over the classic campaign alone because the daily and expert ones are not
// registered; spaces travel as %20.
class SettingsSupportBootTest : public BootHarness::BootStandInFixture {
protected:
};

TEST_F(SettingsSupportBootTest, TheSupportButtonWritesAMailWithTheUserAndTheContentState) {
    Engine::Testing::TempDir data;
    std::string userId;
    // The first start signs the player in anonymously (the analytics id setter starts the login).
    BootHarness::Boot(data.Path(), {}, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        KVKit::InfoSetter::UpdateOrRescheduleLogin();
        auto auth = KVKit::KVApp::ModuleAs<Quintara::Accounts::IAuthProvider>(KVKit::KVApp::Auth);
        ASSERT_TRUE(auth);
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
            runtime, [&] { return !auth->GetGameUserId().empty(); }, 10000, 0.001));
        userId = auth->GetGameUserId();
    });
    ASSERT_FALSE(userId.empty());
    std::vector<std::string> opened;
    bool dailyOrExpert = true;
    BootHarness::Boot(data.Path(), OnTheMap(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        dailyOrExpert = GameServices::GetService<Quintara::Campaign::IDailyCampaignProgression>() ||
                        GameServices::GetService<Quintara::Campaign::IExpertCampaignProgression>();
        Engine::Application::SetUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto* popup = OpenSettings(runtime, ui);
        ASSERT_TRUE(popup);
        TapIn(runtime, ui, *popup, "SupportButton");
        Engine::Application::SetUrlOpener(nullptr);
    });
    EXPECT_FALSE(dailyOrExpert) << "the edition registers neither";
    ASSERT_EQ(opened.size(), 1u);
    const std::string& url = opened[0];
    EXPECT_EQ(url.rfind("mailto:support@kvstudio.games?subject=Support%20-%20Quintara&body=", 0), 0u) << url;
    EXPECT_EQ(url.find('+'), std::string::npos) << url;
    EXPECT_NE(url.find("-UserId%3A%20" + userId + "%3B"), std::string::npos) << url;
    EXPECT_NE(url.find("-Version%3A%201.2.3%3B"), std::string::npos) << url;
    EXPECT_NE(url.find("-LoggedToFacebook%3A%20No%3B"), std::string::npos) << url;
    EXPECT_NE(url.find("-DLCStatus%3A%20Completed%3B"), std::string::npos) << url;
}

// The popup over the map as it opens, with the music switched off, and after the selector moved on,
// in English and German. The pictures go to QUINTARA_SCREENSHOT_DIR when that is set, else to a
// temporary folder.
TEST(SettingsBootTest, TheSettingsPopupIsDrawnInEnglishAndGerman) {
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    BootHarness::Boot(data.Path(), {}, nullptr);
    std::vector<fs::path> taken;
    std::pair<bool, bool> musicOffMarks{false, true};
    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(), OnTheMap(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            Localization::SetCurrentLanguage("en");
            BootHarness::Shoot(runtime, out / "Settings_Map_en.png");
            taken.push_back(out / "Settings_Map_en.png");
            auto* popup = OpenSettings(runtime, ui);
            ASSERT_TRUE(popup);
            for (const char* language : {"en", "de"}) {
                Localization::SetCurrentLanguage(language);
                const fs::path file = out / (std::string("Settings_Open_") + language + ".png");
                BootHarness::Shoot(runtime, file);
                taken.push_back(file);
            }
            // The music switched off: a grey cross where the green check was.
            auto* music = FindUnder(*popup->gameObject(), "MusicRow");
            ASSERT_TRUE(music);
            auto* musicSwitch = FindUnder(*music, "Switch");
            ASSERT_TRUE(musicSwitch);
            Click(runtime, ui, *musicSwitch);
            Engine::Testing::StepFrames(runtime, 2);
            auto* cross = FindUnder(*music, "Cross");
            auto* check = FindUnder(*music, "Check");
            ASSERT_TRUE(cross && check);
            musicOffMarks = {cross->activeInHierarchy(), check->activeInHierarchy()};
            for (const char* language : {"en", "de"}) {
                Localization::SetCurrentLanguage(language);
                const fs::path file = out / (std::string("Settings_MusicOff_") + language + ".png");
                BootHarness::Shoot(runtime, file);
                taken.push_back(file);
            }
            Click(runtime, ui, *musicSwitch);  // back on, as the player had it
            // The selector took its place when the popup opened, in English; next is Spanish.
            Localization::SetCurrentLanguage("en");
            TapIn(runtime, ui, *popup, "NextLanguage");
            BootHarness::Shoot(runtime, out / "Settings_Next_es.png");
            taken.push_back(out / "Settings_Next_es.png");
            Localization::SetCurrentLanguage("en");
        });
    EXPECT_EQ(musicOffMarks, (std::pair<bool, bool>{true, false})) << "off: the cross, not the check";
    ASSERT_EQ(taken.size(), 6u);
    for (const auto& file : taken) EXPECT_GT(fs::file_size(file), 1000u) << file;
}

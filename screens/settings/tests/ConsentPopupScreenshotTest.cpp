/*
 * Draws the consent popup once in English and once in German and checks the pictures by pixel. For
 * each language the test loads the scene additively, waits until the popup is open, draws it,
 * keeps its title and answers it so that the scene unloads. The pixel checks run after the loop on
 * the collected frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/settings/PopupPrivacyPolicyGDPRGraphics.h"
#include "screens/settings/SettingsScenes.h"
#include "screens/testsupport/FramePixels.h"
#include "screens/testsupport/PopupScreenshotFixture.h"

namespace {

using PixelTesting::Differing;
using PixelTesting::Over;
using PixelTesting::Showing;
using PixelTesting::Shows;
using Quintara::Art::UiStyle;
using Quintara::Settings::PopupPrivacyPolicyGDPRGraphics;

// The consent popup drawn off screen once open, in English and German. The pictures go to
// QUINTARA_SCREENSHOT_DIR when that is set, else to the test's temporary folder.
class ConsentPopupScreenshotTest : public PopupScreenshotTesting::PopupScreenshotFixture {
protected:
    void RegisterPopupScenes() override { Quintara::Settings::SettingsScenes::RegisterScenes(); }
};

TEST_F(ConsentPopupScreenshotTest, TheConsentPopupDrawsInEnglishAndGerman) {
    // Keeps the answers given below in memory instead of in stored preferences.
    Quintara::Persistence::KVPlayerPrefs::SetInstance(
        std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>());
    std::vector<Engine::PixelBuffer> frames;
    std::vector<std::string> titles;
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
        loader->LoadScene("privacy-policy-gdpr", "PopupPrivacyPolicyGDPR", Engine::LoadSceneMode::Additive);
        PopupPrivacyPolicyGDPRGraphics* popup = nullptr;
        // The search is part of the wait, because the popup does not exist until the scene has
        // loaded.
        ASSERT_TRUE(runtime.RunUntil(
            [&] {
                popup = Engine::FindObjectOfType<PopupPrivacyPolicyGDPRGraphics>();
                return popup && popup->IsOpen();
            },
            90));
        frames.push_back(Draw(*popup->gameObject(), std::string("Consent_") + language));
        titles.push_back(
            popup->gameObject()->FindChild("Panel")->FindChild("Title")->GetComponent<Engine::Text>()->text);
        // Answering closes the popup. The unload is awaited so that the search in the German pass
        // cannot find the English popup.
        popup->UserAnswered(true);
        ASSERT_TRUE(
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPrivacyPolicyGDPR"); }, 90));
    }
    Quintara::Persistence::KVPlayerPrefs::SetInstance(nullptr);

    // A title that still contains this part of its key was never translated.
    EXPECT_EQ(titles[0].find("LocaleKey"), std::string::npos) << titles[0];
    EXPECT_NE(titles[1], titles[0]) << "the German title";
    for (const auto& frame : frames) {
        // The fixed coordinates below fit only a picture of this width.
        ASSERT_EQ(frame.width, 540);
        // The dim over the map (black here), the white card, the orange accept button; the two
        // links in the accent colour between the message and the buttons.
        EXPECT_TRUE(Shows(frame, 10, 10, Over(UiStyle::Overlay, Engine::Color::black())));
        EXPECT_TRUE(Shows(frame, 60, 300, UiStyle::Board));
        EXPECT_TRUE(Shows(frame, 295, 650, UiStyle::Primary));
        // Counts pixels over an area instead of testing one point, because the letters fall in
        // different places in each language.
        EXPECT_GT(Showing(frame, 60, 440, 480, 560, UiStyle::Accent, 40), 300);
    }
    EXPECT_GT(Differing(frames[0], frames[1], 44, 240, 496, 710), 500) << "the texts differ";
}

}  // namespace

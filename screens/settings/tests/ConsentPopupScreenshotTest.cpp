#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "presentation/localization/Localization.h"
#include "screens/settings/PopupPrivacyPolicyGDPRGraphics.h"
#include "screens/settings/SettingsScenes.h"
#include "screens/testsupport/PopupScreenshotFixture.h"

namespace {

using Quintara::Settings::PopupPrivacyPolicyGDPRGraphics;

// The consent popup drawn off screen once open, in English and German. The pictures go to
// QUINTARA_SCREENSHOT_DIR when that is set, else to the test's temporary folder.
class ConsentPopupScreenshotTest : public PopupScreenshotTesting::PopupScreenshotFixture {
protected:
    void RegisterPopupScenes() override { Quintara::Settings::SettingsScenes::RegisterScenes(); }
};

TEST_F(ConsentPopupScreenshotTest, TheConsentPopupDrawsInEnglishAndGerman) {
    Quintara::Persistence::KVPlayerPrefs::SetInstance(
        std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>());
    for (const char* language : {"en", "de"}) {
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
        loader->LoadScene("privacy-policy-gdpr", "PopupPrivacyPolicyGDPR", Engine::LoadSceneMode::Additive);
        PopupPrivacyPolicyGDPRGraphics* popup = nullptr;
        ASSERT_TRUE(runtime.RunUntil(
            [&] {
                popup = Engine::FindObjectOfType<PopupPrivacyPolicyGDPRGraphics>();
                return popup && popup->IsOpen();
            },
            90));
        const auto frame = Draw(*popup->gameObject(), std::string("Consent_") + language);
        EXPECT_EQ(frame.width, 540);
        popup->UserAnswered(true);
        ASSERT_TRUE(
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPrivacyPolicyGDPR"); }, 90));
    }
    Quintara::Persistence::KVPlayerPrefs::SetInstance(nullptr);
}

}  // namespace

/*
 * Opens the paged popups through the real scene loading path, turns their pages, draws them off
 * screen and checks chosen pixels and texts. The fixture supplies the loader, the runtime and the
 * drawing, while the helpers here open, shoot and close a popup. One test walks the classic
 * tutorial in two languages, the other both pages of a powerup popup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/tutorial/PagedPopupScenes.h"
#include "screens/tutorial/PowerupInfoGraphics.h"
#include "screens/tutorial/TutorialPageGraphics.h"
#include "screens/testsupport/FramePixels.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

using OstrelLocalization::UI::Localization;
using PixelTesting::Differing;
using PixelTesting::Shows;
using Quintara::Art::UiStyle;
using Quintara::Constants::AssetBundleNames;
using Quintara::Constants::SceneNames;
using Quintara::Tutorial::PowerupInfoGraphics;
using Quintara::Tutorial::TutorialPageGraphics;

// The paged popups drawn off screen with the game's sprites and texts, at their first, a middle
// and their last page. The pictures go to QUINTARA_SCREENSHOT_DIR when that is set, else to the
// test's temporary folder.
class PagedPopupScreenshotTest : public PopupScreenshotTesting::PopupScreenshotFixture {
protected:
    PagedPopupScreenshotTest() : PopupScreenshotFixture("paged") {}
    void RegisterPopupScenes() override { Quintara::Tutorial::PagedPopupScenes::RegisterScenes(); }

    // Loads the scene and runs the engine until a popup of type T is found and open. If that
    // doesn't happen within the limit, the expectation fails and the result may be null, so
    // callers assert on it before use.
    template <class T>
    T* OpenAndWait(const std::string& bundle, const std::string& scene) {
        loader->LoadScene(bundle, scene, Engine::LoadSceneMode::Additive);
        T* popup = nullptr;
        EXPECT_TRUE(runtime.RunUntil(
            [&] {
                popup = Engine::FindObjectOfType<T>();
                return popup && popup->IsOpen();
            },
            90));
        return popup;
    }

    // Draws the popup as it is now and saves it.
    Engine::PixelBuffer Shoot(Quintara::Popups::PopupBaseGraphics& popup, const std::string& file) {
        return Draw(*popup.gameObject(), file);
    }

    // Waits until the scene is really unloaded; otherwise the next OpenAndWait could find the old
    // popup.
    void Close(Quintara::Popups::PopupBaseGraphics& popup, const std::string& scene) {
        popup.ClosePopup();
        EXPECT_TRUE(runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 90));
    }

    // Reads the text from the first active page, so it also shows which page the player would see;
    // empty when no page is active. The part must be a child of the page that has a Text.
    static std::string ShownText(const TutorialPageGraphics& popup, const char* part) {
        for (const auto& page : popup.pages)
            if (page && page->activeSelf()) return page->FindChild(part)->GetComponent<Engine::Text>()->text;
        return {};
    }
};

TEST_F(PagedPopupScreenshotTest, TheClassicHowToPagesDrawInEnglishAndGerman) {
    struct Shot {
        int page;
        const char* name;
    };
    // Page indexes from 0, in rising order: of the four pages, the third (index 2) is passed
    // without a shot.
    const std::vector<Shot> shots = {{0, "first"}, {1, "middle"}, {3, "last"}};
    std::vector<std::string> englishHeadings;
    // English has to come first, because the German pass compares against the headings it
    // collects.
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        Localization::SetCurrentLanguage(language);
        auto* popup =
            OpenAndWait<TutorialPageGraphics>(AssetBundleNames::PopupPagedTutorial, SceneNames::PopupPagedTutorial);
        ASSERT_TRUE(popup);
        // Has to stop the test on a mismatch: with fewer pages the index would never reach 3, and
        // the loop below, which clicks until it gets there, wouldn't end.
        ASSERT_EQ(popup->pages.size(), 4u);
        for (const auto& shot : shots) {
            while (popup->selectedPageIndex != shot.page) popup->buttonRight->onClick.Invoke();
            const auto frame = Shoot(*popup, std::string("PopupPagedTutorial_") + shot.name + "_" + language);
            const std::string heading = ShownText(*popup, "Heading");
            EXPECT_FALSE(heading.empty());
            // A heading that still contains "LocaleKey" would be a raw key on screen instead of
            // its translation.
            EXPECT_EQ(heading.find("LocaleKey"), std::string::npos) << heading;
            if (language == "en")
                englishHeadings.push_back(heading);
            else
                EXPECT_NE(heading, englishHeadings[&shot - shots.data()]) << "the German page has its own text";
            // The sample points below are fixed pixel positions, so they only mean something at
            // this width.
            ASSERT_EQ(frame.width, 540);
            // The white card, the picture's pale backing in its middle, the orange leave button.
            const std::uint32_t card = frame.At(60, 200);
            // Red sits in bits 16 to 23 and blue in the lowest eight, so white needs a high red
            // here, and orange below a high red with a low blue.
            EXPECT_GT((card >> 16) & 0xFF, 240u);
            const std::uint32_t picture = frame.At(110, 290);
            EXPECT_NE(picture, card) << "a picture on the page";
            const std::uint32_t leave = frame.At(200, 763);
            EXPECT_GT((leave >> 16) & 0xFF, 200u);
            EXPECT_LT(leave & 0xFF, 120u) << "orange";
        }
        Close(*popup, SceneNames::PopupPagedTutorial);
    }
}

TEST_F(PagedPopupScreenshotTest, APowerupExplanationDrawsBothPages) {
    Localization::SetCurrentLanguage("en");
    auto* popup =
        OpenAndWait<PowerupInfoGraphics>(AssetBundleNames::PopupPowerupChooseLine, SceneNames::PopupPowerupChooseLine);
    ASSERT_TRUE(popup);
    const auto first = Shoot(*popup, "PopupPowerupChooseLine_first_en");
    popup->Next();
    const auto last = Shoot(*popup, "PopupPowerupChooseLine_last_en");
    // The language changes while the popup is open, so the third shot also covers labels that must
    // follow a switch without being rebuilt.
    Localization::SetCurrentLanguage("de");
    popup->Previous();
    const auto german = Shoot(*popup, "PopupPowerupChooseLine_first_de");
    // The three frames are already taken, so the popup can close before they are compared.
    Close(*popup, SceneNames::PopupPowerupChooseLine);

    ASSERT_EQ(first.width, 540);
    for (const auto* frame : {&first, &last, &german}) {
        // The white card and its orange leave button.
        EXPECT_TRUE(Shows(*frame, 60, 250, UiStyle::Board));
        EXPECT_TRUE(Shows(*frame, 200, 757, UiStyle::Primary));
    }
    // The filled dot follows the page: the first of two, then the second.
    EXPECT_TRUE(Shows(first, 254, 675, UiStyle::Primary));
    // Dots of 40 with gaps of 24 have centres 64 apart. The samples at 254 and 286 are 32 apart
    // around the middle at 270, which fits a frame drawn at half the layout's units.
    EXPECT_TRUE(Shows(first, 286, 675, UiStyle::Disabled));
    EXPECT_TRUE(Shows(last, 254, 675, UiStyle::Disabled));
    EXPECT_TRUE(Shows(last, 286, 675, UiStyle::Primary));
    // Each page its own picture: the chosen line's painted cell, then the coin.
    EXPECT_TRUE(Shows(first, 270, 371, UiStyle::PaintedCell));
    EXPECT_TRUE(Shows(last, 270, 400, UiStyle::Gold));
    EXPECT_TRUE(Shows(german, 270, 371, UiStyle::PaintedCell)) << "back on the first page";
    // Both frames show the first page with the same picture and dots, so the differing pixels come
    // from the texts.
    EXPECT_GT(Differing(first, german, 44, 150, 496, 640), 500) << "the German texts";
}

}  // namespace

/*
 * Draws the skip-tutorial confirmation in two languages and compares the pictures. The scene is
 * loaded, frames run until the popup is open, and shoot then switches the language, renders the
 * canvas by hand, saves a PNG and returns the pixels. The title text is checked after each shot,
 * and pixel samples show that the panel stays the same while its lettering changes.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/popups/PopupActionConfirmationGraphics.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace {

using OstrelLocalization::UI::Localization;
using Quintara::Constants::AssetBundleNames;
using Quintara::Constants::SceneNames;
using Quintara::Popups::PopupActionConfirmationGraphics;

const char* kTexts = R"({
  "en": {"SkipTutorialTitleLocaleKey": "Skip tutorial?", "SkipTutorialDescriptionLocaleKey": "You can read the rules again from the pause menu.",
         "SkipTutorialConfirmButtonLocaleKey": "Skip", "SkipTutorialCancelButtonLocaleKey": "Keep playing"},
  "es": {"SkipTutorialTitleLocaleKey": "¿Saltar el tutorial?", "SkipTutorialDescriptionLocaleKey": "Puedes volver a leer las reglas desde el menú de pausa.",
         "SkipTutorialConfirmButtonLocaleKey": "Saltar", "SkipTutorialCancelButtonLocaleKey": "Seguir jugando"}})";

// The skip-tutorial confirmation drawn off screen once open, in English and in Spanish.
TEST(PopupScreenshotTest, ConfirmationPopupDrawsItsTextsInTheCurrentLanguage) {
    // Declared first and so destroyed last: the preferences and the pictures go into this folder
    // while the other objects are alive.
    Engine::Testing::TempDir temp;
    Engine::Application::Configure({.dataDir = temp.Path()});  // the language preference goes here
    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"popup", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    ui.Attach(runtime);
    Localization::AddLocalizationStrings(kTexts);
    Localization::SetCurrentLanguage("en");
    Quintara::Popups::PopupScenes::RegisterScenes();
    Engine::SceneManager::LoadSceneAsync(AssetBundleNames::PopupSkipTutorial, SceneNames::PopupSkipTutorial,
                                         Engine::LoadSceneMode::Additive);
    PopupActionConfirmationGraphics* popup = nullptr;
    ASSERT_TRUE(runtime.RunUntil(
        [&] {
            // The search is repeated because the scene loads asynchronously; waiting for IsOpen
            // also keeps the opening animation out of the pictures.
            popup = Engine::FindObjectOfType<PopupActionConfirmationGraphics>();
            return popup && popup->IsOpen();
        },
        60));

    // The language is set and a frame stepped before drawing, and the layout is updated before
    // rendering, because the new texts can differ in length. The pixels are read before EndFrame,
    // while the drawn frame is still current.
    auto shoot = [&](const std::string& language) {
        Localization::SetCurrentLanguage(language);
        runtime.Step(1.0 / 60.0);
        auto* canvas = popup->GetComponent<Engine::Canvas>();
        renderer.BeginFrame(Engine::Color::black());
        canvas->UpdateLayout();
        canvas->Render(renderer);
        auto frame = renderer.ReadPixels();
        renderer.EndFrame();
        std::string error;
        // EXPECT rather than ASSERT: a fatal assertion needs a function returning void, and this
        // lambda returns the frame.
        EXPECT_TRUE(Engine::Screenshot::SavePng(frame, temp / ("PopupSkipTutorial_" + language + ".png"), &error))
            << error;
        return frame;
    };
    const auto english = shoot("en");
    auto* title = popup->gameObject()->FindChild("Panel")->FindChild("Title")->GetComponent<Engine::Text>();
    EXPECT_EQ(title->text, "Skip tutorial?");
    const auto spanish = shoot("es");
    EXPECT_EQ(title->text, "¿Saltar el tutorial?");

    ASSERT_EQ(english.width, 540);
    // The panel is opaque in the middle of the screen, the backdrop dims the rest.
    EXPECT_EQ(english.At(270, 560), spanish.At(270, 560));
    EXPECT_NE(english.At(270, 560), english.At(10, 10));
    // The texts differ, so the panel's pixels do.
    int differing = 0;
    // The area is 450 by 360 pixels, 162000 in all, so 500 differing ones are about 0.3 percent:
    // enough to rule out a few stray pixels, low enough not to depend on the exact lettering.
    for (int y = 300; y < 660; ++y)
        for (int x = 45; x < 495; ++x) differing += english.At(x, y) != spanish.At(x, y);
    EXPECT_GT(differing, 500);
    EXPECT_TRUE(std::filesystem::exists(temp / "PopupSkipTutorial_es.png"));
}

}  // namespace

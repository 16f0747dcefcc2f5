#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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
#include "presentation/art/UiSprites.h"
#include "presentation/localization/Localization.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

struct Rgb {
    int r, g, b;
};
Rgb At(const Engine::PixelBuffer& frame, int x, int y) {
    const std::uint32_t p = frame.At(x, y);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

using OstrelLocalization::UI::Localization;
using Quintara::Popups::PopupPurchaseSuccessGraphics;
using Quintara::Popups::PopupPurchaseSuccessSceneArguments;
using Quintara::Popups::PurchaseFeedbackMessageEnum;

// The purchase-success popup after a coin pack, drawn off screen once open, in English and in
// German, with the game's sprites and texts. The pictures go to QUINTARA_SCREENSHOT_DIR when that
// is set, else to the test's temporary folder.
TEST(FeedbackPopupScreenshotTest, PurchaseSuccessPopupDrawsInEnglishAndGerman) {
    Engine::Testing::TempDir temp;
    Engine::Application::Configure({.dataDir = temp.Path()});
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const std::filesystem::path out = shots ? std::filesystem::path(shots) : temp.Path();
    ASSERT_TRUE(Quintara::Art::UiSprites::LoadFrom(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" /
                                                   Quintara::Art::UiSprites::kBundleName));
    std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/localization/General.json");
    std::stringstream texts;
    texts << in.rdbuf();
    Localization::AddLocalizationStrings(texts.str());

    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"popup", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    ui.Attach(runtime);
    Quintara::Popups::PopupScenes::RegisterScenes();
    Engine::SceneManager::RegisterScene("map-classic", "MapClassic",
                                        [](Engine::Scene&) { Engine::GameObject::Create("MapRoot"); });
    Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic");
    runtime.Step(1.0 / 60.0);
    auto loader = std::make_shared<Quintara::SceneManagement::SceneLoader>("MapClassic");
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader);

    auto shoot = [&](const std::string& language) {
        Localization::SetCurrentLanguage(language);
        PopupPurchaseSuccessGraphics::OpenPopup(PopupPurchaseSuccessSceneArguments::Create(
            PurchaseFeedbackMessageEnum::SoftCurrencyPack, nullptr, {"600"}));
        PopupPurchaseSuccessGraphics* popup = nullptr;
        EXPECT_TRUE(runtime.RunUntil(
            [&] {
                popup = Engine::FindObjectOfType<PopupPurchaseSuccessGraphics>();
                return popup && popup->IsOpen();
            },
            90));
        runtime.Step(1.0 / 60.0);
        auto* canvas = popup->GetComponent<Engine::Canvas>();
        renderer.BeginFrame(Engine::Color::black());
        canvas->UpdateLayout();
        canvas->Render(renderer);
        auto frame = renderer.ReadPixels();
        renderer.EndFrame();
        std::string error;
        EXPECT_TRUE(Engine::Screenshot::SavePng(frame, out / ("PopupPurchaseSuccess_" + language + ".png"), &error))
            << error;
        const std::string message = popup->messageText->text;
        popup->ClosePopup();
        EXPECT_TRUE(runtime.RunUntil(
            [&] { return !Engine::SceneManager::IsSceneLoaded(Quintara::Constants::SceneNames::PopupPurchaseSuccess); },
            90));
        return std::make_pair(frame, message);
    };
    const auto [english, englishMessage] = shoot("en");
    const auto [german, germanMessage] = shoot("de");
    EXPECT_EQ(englishMessage, "600 coins have been added to your balance.");
    EXPECT_EQ(germanMessage, "600 Münzen wurden deinem Guthaben gutgeschrieben.");

    ASSERT_EQ(english.width, 540);
    // The card is white in its middle, the dim darkens the rest, the badge is green.
    const auto card = At(english, 270, 420);
    EXPECT_GT(card.r, 240);
    EXPECT_GT(card.b, 240);
    const auto dim = At(english, 10, 10);
    EXPECT_LT(dim.r, 60);
    const auto badge = At(english, 240, 330);
    EXPECT_GT(badge.g, badge.r);
    EXPECT_GT(badge.g, badge.b);
    int differing = 0;
    for (int y = 300; y < 660; ++y)
        for (int x = 45; x < 495; ++x) differing += english.At(x, y) != german.At(x, y);
    EXPECT_GT(differing, 500) << "the texts differ";
}

}  // namespace

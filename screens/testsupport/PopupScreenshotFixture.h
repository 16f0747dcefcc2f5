#pragma once
// Popups drawn off screen at 540 x 960 with the game's sprites and texts, over a map screen loaded
// through the real scene loader on the manual clock. The pictures go to QUINTARA_SCREENSHOT_DIR when
// that is set, else to the test's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "presentation/art/UiSprites.h"
#include "presentation/ostrellocalization/Localization.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/services/GameServices.h"

namespace PopupScreenshotTesting {

// The folder the pictures go to: QUINTARA_SCREENSHOT_DIR when set, else `fallback`.
inline std::filesystem::path ShotFolder(const std::filesystem::path& fallback) {
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    return shots ? std::filesystem::path(shots) : fallback;
}

// Draws `canvas` over `background`, saves the frame as `file` and returns it.
inline Engine::PixelBuffer DrawAndSave(Engine::SdlRenderer& renderer, Engine::Canvas& canvas, Engine::Color background,
                                       const std::filesystem::path& file) {
    renderer.BeginFrame(background);
    canvas.UpdateLayout();
    canvas.Render(renderer);
    auto frame = renderer.ReadPixels();
    renderer.EndFrame();
    std::string error;
    EXPECT_TRUE(Engine::Screenshot::SavePng(frame, file, &error)) << error;
    return frame;
}

// A test registers its popups' scenes in RegisterPopupScenes.
class PopupScreenshotFixture : public ::testing::Test {
protected:
    explicit PopupScreenshotFixture(const std::string& window = "popup") : renderer({window, 540, 960, true}) {}

    virtual void RegisterPopupScenes() = 0;

    void SetUp() override {
        Engine::Application::Configure({.dataDir = temp.Path()});
        out = ShotFolder(temp.Path());
        ASSERT_TRUE(Quintara::Art::UiSprites::LoadFrom(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" /
                                                       Quintara::Art::UiSprites::kBundleName));
        std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/localization/General.json");
        std::stringstream texts;
        texts << in.rdbuf();
        OstrelLocalization::UI::Localization::AddLocalizationStrings(texts.str());
        ui.Attach(runtime);
        RegisterPopupScenes();
        Engine::SceneManager::RegisterScene("map-classic", "MapClassic",
                                            [](Engine::Scene&) { Engine::GameObject::Create("MapRoot"); });
        Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic");
        runtime.Step(1.0 / 60.0);
        loader = std::make_shared<Quintara::SceneManagement::SceneLoader>("MapClassic");
        Quintara::ServiceLocator::GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader);
    }

    // Steps a frame, then draws the popup's canvas on black and saves it as out/<file>.png.
    Engine::PixelBuffer Draw(Engine::GameObject& popupRoot, const std::string& file) {
        runtime.Step(1.0 / 60.0);
        return DrawAndSave(renderer, *popupRoot.GetComponent<Engine::Canvas>(), Engine::Color::black(),
                           out / (file + ".png"));
    }

    Engine::Testing::TempDir temp;
    std::filesystem::path out;
    Engine::Runtime runtime;
    Engine::SdlRenderer renderer;
    Engine::UiSystem ui{renderer};
    std::shared_ptr<Quintara::SceneManagement::SceneLoader> loader;
};

}  // namespace PopupScreenshotTesting

#pragma once
// The tutorial visuals on the manual clock: a bare canvas for the visuals alone, or the real puzzle
// scene over a small level for the ones that work on the board's views, with the real back-key
// manager and locker, injected keys and touches, voice lines that play until a test ends them,
// and screenshots written to QUINTARA_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/KVBackKeyManager.h"
#include "presentation/art/UiSprites.h"
#include "presentation/audio/AudioState.h"
#include "presentation/audio/KVAudioHandle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramLevelArguments.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/testsupport/PlayTestSupport.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/BackKeyLocker.h"

namespace VisualsTesting {

using namespace PlayTesting;

// The first level's picture, 5 x 5: column 0 is all painted, column 2 has cells in rows 0, 1, 3, 4.
inline const char* kFirstLevel =
    R"({"Id": "levelId_visuals", "Difficulty": "Easy", "Solution": {"width": 5, "height": 5,
  "values": [true,true,true,true,false,
             true,true,true,false,false,
             true,true,false,false,false,
             true,true,true,false,false,
             true,true,true,true,false]}})";

// Voice lines that play until the test ends them (or the bubble stops them).
class VoiceAudio : public RecordingAudio {
public:
    std::shared_ptr<Quintara::Audio::KVAudioHandle> PlayAudio(const std::string& soundName, bool additively) override {
        RecordingAudio::PlayAudio(soundName, additively);
        auto handle = std::make_shared<Quintara::Audio::KVAudioHandle>();
        handle->SetState(Quintara::Audio::AudioState::Playing);
        handles.push_back(handle);
        return handle;
    }
    void StopAudio(const std::shared_ptr<Quintara::Audio::KVAudioHandle>& handle) override {
        if (handle) handle->SetState(Quintara::Audio::AudioState::Stopped);
        ++stops;
    }
    // Ends every line still playing, as a clip ends by itself.
    void EndLines() {
        for (auto& h : handles)
            if (h->IsPlaying()) h->SetState(Quintara::Audio::AudioState::Stopped);
    }
    bool AnyPlaying() const {
        for (const auto& h : handles)
            if (h->IsPlaying()) return true;
        return false;
    }
    std::vector<std::shared_ptr<Quintara::Audio::KVAudioHandle>> handles;
    int stops = 0;
};

class VisualsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Engine::Application::Configure({.dataDir = dir.Path(),
                                        .packagedDataDir = QUINTARA_TEST_ASSETS,
                                        .builtContentDir = QUINTARA_BUILT_CONTENT_DIR});
        ui.Attach(runtime);
        std::ifstream texts(std::filesystem::path(QUINTARA_TEST_ASSETS) / "localization/General.json");
        OstrelLocalization::UI::Localization::AddLocalizationStrings(
            std::string(std::istreambuf_iterator<char>(texts), std::istreambuf_iterator<char>()));
        // The fixture level's name and a page of the mascot's, in the game's languages.
        OstrelLocalization::UI::Localization::AddLocalizationStrings(R"({
          "en": {"visualsLevelNameLocaleKey": "Chomper", "VisualsPageLocaleKey": "Look at the numbers: they say how many cells to paint in a row."},
          "es": {"visualsLevelNameLocaleKey": "Comilón", "VisualsPageLocaleKey": "Mira los números: dicen cuántas casillas pintar seguidas."},
          "de": {"visualsLevelNameLocaleKey": "Mampfer", "VisualsPageLocaleKey": "Schau auf die Zahlen: Sie sagen, wie viele Felder du am Stück malst."}})");
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
        Quintara::Art::UiSprites::LoadFrom(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" /
                                           Quintara::Art::UiSprites::kBundleName);
        GameServices::RegisterService<Quintara::Audio::IAudioGameService>(voices);
        GameServices::RegisterService<Quintara::SceneManagement::IBackKeyLocker>(backKeyLocker);
        Quintara::Nonogram::NonogramScene::Register();
        baseBackKeyActions = KVKit::KVBackKeyManager::Instance().Count();
    }

    // A canvas of the reference size alone, with an object stretched over it for the visuals.
    Engine::GameObject& BareCanvas() {
        auto* root = Engine::GameObject::Create("Canvas");
        root->rectTransform.anchorMin = {0, 0};
        root->rectTransform.anchorMax = {1, 1};
        root->rectTransform.sizeDelta = {0, 0};
        canvas = root->AddComponent<Engine::Canvas>();
        auto* layer = Engine::GameObject::Create("Tutorial", root);
        layer->rectTransform.anchorMin = {0, 0};
        layer->rectTransform.anchorMax = {1, 1};
        layer->rectTransform.sizeDelta = {0, 0};
        return *layer;
    }

    // The puzzle scene over the first level's board, with a tutorial layer on top of its canvas.
    Quintara::Nonogram::NonogramScene::Parts OpenLevel() {
        const auto file = dir / "level.json";
        std::ofstream(file) << kFirstLevel;
        using Quintara::Nonogram::NonogramScene;
        auto args = Quintara::Nonogram::NonogramLevelArguments::FromLevelFile(file, "First_Steps");
        sceneLoader->SetArgumentsForScene("nonogram", "Nonogram", args);
        Engine::SceneManager::LoadSceneAsync(Quintara::Constants::AssetBundleNames::Nonogram,
                                             Quintara::Constants::SceneNames::Nonogram);
        runtime.RunUntil([] { return NonogramScene::Find().screen != nullptr; }, 30);
        auto parts = NonogramScene::Find();
        if (!parts.screen) return parts;
        parts.screen->IsFrameworkInitialized = [] { return true; };
        runtime.RunUntil(
            [&] { return parts.board->IsBuilt() && parts.screen->Board() && parts.screen->Board()->IsTimerRunning(); },
            120);
        canvas = parts.canvasRoot->GetComponent<Engine::Canvas>();
        auto* layer = Engine::GameObject::Create("Tutorial", parts.canvasRoot);
        layer->rectTransform.anchorMin = {0, 0};
        layer->rectTransform.anchorMax = {1, 1};
        layer->rectTransform.sizeDelta = {0, 0};
        tutorialLayer = layer;
        return parts;
    }

    void Frame() { runtime.Step(Engine::Testing::kFrame); }
    void Frames(int count) { Engine::Testing::StepFrames(runtime, count); }
    // Frames for that many seconds of the manual clock.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    void PressBack() {
        ui.Input().InjectBackKey();
        Frame();
    }
    void TapAt(Engine::Vector2 canvasPosition) {
        ui.Input().InjectPointerDown(*canvas, canvasPosition);
        Frame();
        ui.Input().InjectPointerUp(*canvas, canvasPosition);
        Frame();
    }
    int BackKeyActions() { return KVKit::KVBackKeyManager::Instance().Count() - baseBackKeyActions; }

    static std::filesystem::path ScreenshotDir(const std::filesystem::path& fallback) {
        const char* outDir = std::getenv("QUINTARA_SCREENSHOT_DIR");
        return outDir ? std::filesystem::path(outDir) : fallback;
    }
    // Draws the next frame into a PNG file and says whether it was written.
    bool Shoot(const std::filesystem::path& file) {
        renderer.RequestScreenshot(file);
        ui.SetRedrawNeeded();
        Frame();
        return std::filesystem::exists(file);
    }

    std::shared_ptr<VoiceAudio> voices = std::make_shared<VoiceAudio>();
    std::shared_ptr<Quintara::SceneManagement::BackKeyLocker> backKeyLocker =
        std::make_shared<Quintara::SceneManagement::BackKeyLocker>();
    int baseBackKeyActions = 0;
    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"visuals", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    Engine::Canvas* canvas = nullptr;
    Engine::GameObject* tutorialLayer = nullptr;
};

}  // namespace VisualsTesting

#include "app/BootScene.h"

#include <memory>

#include "app/ModuleWiring.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVInitialization.h"
#include "presentation/art/UiSprites.h"
#include "presentation/views/LoadingLocker.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/scene/NonogramScene.h"
#include "screens/menubar/MainMenuBar.h"
#include "screens/popups/DamagedFilesScene.h"
#include "screens/popups/LoadingScenes.h"
#include "startup/boot/GameInitializationScene.h"

namespace Quintara {

namespace {

// A label stretched across the canvas, centred on a height `y` (canvas units from the bottom).
void AddLine(Engine::GameObject* parent, const char* name, const std::string& text, float y, float height, int fontSize,
             Engine::Color color) {
    auto* line = Engine::GameObject::Create(name, parent);
    line->rectTransform.anchorMin = {0.0f, 0.0f};
    line->rectTransform.anchorMax = {1.0f, 0.0f};
    line->rectTransform.anchoredPosition = {0.0f, y};
    line->rectTransform.sizeDelta = {-80.0f, height};
    auto* label = line->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = Engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
}

}  // namespace

void BootScene::Register(const std::string& version) {
    // The menu bar built with the boot scene takes the first UI sprites: their bundle is read
    // meanwhile.
    Art::UiSprites::ReadAhead();
    ModuleWiring::ReadLocalizationAhead();
    using Initialization::GameInitializationScene;
    KVKit::KVApp::SetBuildScenes({{kScenePath, kBundleName, kSceneName},
                                  {KVKit::KVInitialization::firstScenePath, GameInitializationScene::kBundleName,
                                   GameInitializationScene::kSceneName}});
    ModuleWiring::Install();
    GameInitializationScene::Register();
    // The loading transition and overlay, and the start-up's download prompt.
    Popups::LoadingScenes::RegisterScenes();
    Nonogram::NonogramScene::Register();
    // What the start-up opens instead of its first scene when the game's own files cannot be read.
    Popups::DamagedFilesScene::Register();

    Engine::SceneManager::RegisterScene(kBundleName, kSceneName, [version](Engine::Scene& scene) {
        auto* root = scene.CreateRoot("BootCanvas");
        root->AddComponent<Engine::Canvas>();
        UI::Stretched(*root, "Background").AddComponent<Engine::Image>()->color = kBackground;
        AddLine(root, "Title", "Quintara", 1080.0f, 260.0f, 180, Engine::Color::white());
        AddLine(root, "Version", "Version " + version, 900.0f, 100.0f, 56, Engine::Color(0.75f, 0.78f, 0.85f));
        scene.CreateRoot("Bootstrap")->AddComponent<KVKit::KVInitialization>();
        // The purchase cover lives from here on, kept across every later load.
        if (!UI::LoadingLocker::Instance()) UI::LoadingLocker::Instantiate();
        // So does the menu bar, which shows itself over the maps.
        MenuBar::MainMenuBar::Instantiate();
    });
}

}  // namespace Quintara

/*
 * Builds two plain UI scenes in code and registers each with the scene manager as a callback that
 * fills the scene it is handed. Both share one full-screen colored canvas; the map's also gets two
 * text lines and a behaviour that hides the loading indicator. Register has to run before anything
 * opens either scene.
 */
#include "app/PlaceholderFirstScene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

namespace Quintara {
namespace {

// A scene opened through the loading transition hides it once it is there.
class HideLoadingWhenReady : public Engine::Behaviour {
protected:
    // Both checks are needed: there may be no indicator service, and a scene opened without the
    // transition has nothing to hide.
    void Start() override {
        if (auto indicator = ServiceLocator::GameServices::GetService<SceneManagement::ILoadingIndicator>())
            if (indicator->IsLoadingActive()) indicator->Hide();
    }
};

Engine::GameObject* Screen(Engine::Scene& scene, const char* name, Engine::Color background) {
    auto* root = scene.CreateRoot(name);
    root->AddComponent<Engine::Canvas>();
    auto* fill = Engine::GameObject::Create("Background", root);
    // Anchors at opposite corners with a zero sizeDelta stretch the fill over the whole root,
    // whatever its size.
    fill->rectTransform.anchorMin = {0.0f, 0.0f};
    fill->rectTransform.anchorMax = {1.0f, 1.0f};
    fill->rectTransform.sizeDelta = {0.0f, 0.0f};
    fill->AddComponent<Engine::Image>()->color = background;
    return root;
}

// y is measured from the parent's bottom edge, as both anchors sit at height 0. The line spans the
// parent's width less 80 units, and its height is one and a half times the font size: 270 for size
// 180, 96 for size 64.
void AddLine(Engine::GameObject* parent, const char* name, const std::string& text, float y, int fontSize) {
    auto* line = Engine::GameObject::Create(name, parent);
    line->rectTransform.anchorMin = {0.0f, 0.0f};
    line->rectTransform.anchorMax = {1.0f, 0.0f};
    line->rectTransform.anchoredPosition = {0.0f, y};
    line->rectTransform.sizeDelta = {-80.0f, fontSize * 1.5f};
    auto* label = line->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = Engine::Color::white();
    label->alignment = Engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
}

void RegisterPlaceholder(const std::string& bundle, const std::string& sceneName, const char* caption,
                         Engine::Color background) {
    // The builder runs later, so it holds its own copy of sceneName, but caption is kept as a bare
    // pointer and must outlive the registration, as a string constant does.
    Engine::SceneManager::RegisterScene(bundle, sceneName, [sceneName, caption, background](Engine::Scene& scene) {
        auto* root = Screen(scene, (sceneName + "Placeholder").c_str(), background);
        AddLine(root, "Title", "Quintara", 1080.0f, 180);
        AddLine(root, "Caption", caption, 880.0f, 64);
        root->AddComponent<HideLoadingWhenReady>();
    });
}

}  // namespace

void PlaceholderFirstScene::Register() {
    RegisterPlaceholder(Constants::AssetBundleNames::MapClassic, Constants::SceneNames::MapClassic, kClassicMapCaption,
                        Engine::Color(0.20f, 0.26f, 0.45f));
    Engine::SceneManager::RegisterScene(
        Constants::AssetBundleNames::LoadingSceneTransition, Constants::SceneNames::LoadingSceneTransition,
        [](Engine::Scene& scene) { Screen(scene, "LoadingSceneTransition", Engine::Color(0.11f, 0.13f, 0.20f)); });
}

}  // namespace Quintara

/*
 * Registers a builder that creates the start-up screen's objects in code each time the scene is
 * opened. Row, Label and Stretch place the objects under one canvas root, and the last step adds
 * GameInitializationGraphics and hands it the slider and labels it updates. From then on that
 * component does the work and nothing here is called again.
 */
#include "startup/boot/GameInitializationScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "startup/boot/GameInitializationGraphics.h"

namespace Quintara::Initialization {
namespace {

// An object anchored across the canvas width, centred on height y (canvas units from the bottom).
Engine::GameObject* Row(Engine::GameObject* parent, const char* name, float y, float height, float inset) {
    auto* row = Engine::GameObject::Create(name, parent);
    row->rectTransform.anchorMin = {0.0f, 0.0f};
    row->rectTransform.anchorMax = {1.0f, 0.0f};
    row->rectTransform.anchoredPosition = {0.0f, y};
    // The anchors span the parent's width, so the x size is a difference from that width: an inset
    // of 240 on a parent 1000 wide leaves a row of 760, with 120 free on each side.
    row->rectTransform.sizeDelta = {-inset, height};
    return row;
}

Engine::Text* Label(Engine::GameObject* parent, const char* name, const std::string& text, float y, float height,
                    int fontSize, Engine::Color color) {
    auto* label = Row(parent, name, y, height, 80.0f)->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = Engine::TextAnchor::MiddleCenter;
    // Labels are for display, so they must not catch touches meant for something beneath them.
    label->raycastTarget = false;
    return label;
}

// Anchors in opposite corners with a zero size difference make the object fill its parent and
// follow its size.
Engine::GameObject* Stretch(Engine::GameObject* parent, const char* name) {
    auto* object = Engine::GameObject::Create(name, parent);
    object->rectTransform.anchorMin = {0.0f, 0.0f};
    object->rectTransform.anchorMax = {1.0f, 1.0f};
    object->rectTransform.sizeDelta = {0.0f, 0.0f};
    return object;
}

}  // namespace

// Has to run before the scene is first opened, as the scene exists just through this registration.
void GameInitializationScene::Register() {
    Engine::SceneManager::RegisterScene(kBundleName, kSceneName, [](Engine::Scene& scene) {
        auto* root = scene.CreateRoot("GameInitializationCanvas");
        root->AddComponent<Engine::Canvas>();
        Stretch(root, "Background")->AddComponent<Engine::Image>()->color = Engine::Color(0.11f, 0.13f, 0.20f);
        const Engine::Color soft(0.75f, 0.78f, 0.85f);
        Label(root, "Title", "Quintara", 1080.0f, 260.0f, 180, Engine::Color::white());

        auto* bar = Row(root, "ProgressBar", 520.0f, 40.0f, 240.0f);
        bar->AddComponent<Engine::Image>()->color = Engine::Color(0.07f, 0.08f, 0.13f);
        auto* fill = Stretch(bar, "Fill");
        fill->AddComponent<Engine::Image>()->color = Engine::Color(0.95f, 0.62f, 0.20f);
        auto* slider = bar->AddComponent<Engine::Slider>();
        slider->fillRect = fill;
        // SetProgressVisuals passes 0 to 100, so the maximum has to match; with a maximum of 1 the
        // bar would look full almost at once.
        slider->SetMaxValue(100.0f);
        // The bar shows progress and must not be dragged by the player.
        slider->interactable = false;

        auto* screen = root->AddComponent<GameInitializationGraphics>();
        // The component checks these references for null before using them, so a label left out
        // here is skipped, not an error.
        screen->progressSlider = slider;
        screen->progressText = Label(root, "ProgressText", "", 440.0f, 80.0f, 48, Engine::Color::white());
        screen->currentTask = Label(root, "CurrentTask", "", 360.0f, 70.0f, 40, soft);
        screen->userIDText = Label(root, "UserId", "", 280.0f, 60.0f, 36, soft);
        screen->versionText = Label(root, "Version", "", 120.0f, 60.0f, 36, soft);
    });
}

}  // namespace Quintara::Initialization

/*
 * Keeps one bar in step with the scenes through three engine subscriptions and the click event of
 * each button. A click only records its button in nextSelectedButton; the mark moves in
 * OnActiveSceneChanged, where an entry of sceneButtons for the new scene overrides that record.
 * Loads and unloads just refresh the buttons, so a popup loaded additively leaves the mark alone.
 * The static UpdateUI reaches the bar through g_instance, which Start sets and OnDestroy clears.
 */
#include "screens/menubar/UIMainMenu.h"

#include <algorithm>

#include "startup/constants/SceneNames.h"

namespace Quintara::MenuBar {

namespace {
UIMainMenu* g_instance = nullptr;
}

UIMainMenu* UIMainMenu::Instance() { return g_instance; }

void UIMainMenu::UpdateUI() {
    if (!g_instance) return;
    // A refresh may change the list's buttons; walk a copy.
    const auto buttons = g_instance->menuButtons;
    for (const auto& ref : buttons)
        if (auto* button = ref.Get()) button->UpdateUI();
}

void UIMainMenu::Start() {
    Engine::DontDestroyOnLoad(gameObject());
    g_instance = this;
    // The callbacks capture this, so their subscriptions are held in the bar and dropped in
    // OnDestroy.
    subscriptions_.push_back(Engine::SceneManager::SubscribeSceneLoaded(
        [this](Engine::Scene& scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); }));
    subscriptions_.push_back(
        Engine::SceneManager::SubscribeSceneUnloaded([this](Engine::Scene& scene) { OnSceneUnloaded(scene); }));
    subscriptions_.push_back(Engine::SceneManager::SubscribeActiveSceneChanged(
        [this](Engine::Scene* scene) { OnActiveSceneChanged(scene); }));
    for (const auto& ref : menuButtons) {
        auto* button = ref.Get();
        if (!button) continue;
        subscriptions_.push_back(
            button->OnClick.Subscribe([this](UIMainMenuButton* clicked) { OnMenuButtonClick(clicked); }));
        // Without a startSelected no button matches: all start unmarked and nextSelectedButton
        // keeps its value.
        const bool selected = button == startSelected.Get();
        button->SetIsSelected(selected);
        if (selected) nextSelectedButton = ref;
    }
    // The bar may start under any screen: it takes the state of the one in front now.
    if (auto* group = buttonsGroup.Get()) {
        const Engine::Scene* active = Engine::SceneManager::GetActiveScene();
        group->SetActive(active &&
                         std::find(allowedScenes.begin(), allowedScenes.end(), active->name()) != allowedScenes.end());
    }
}

void UIMainMenu::OnDestroy() {
    subscriptions_.clear();
    // Another bar may have taken the pointer in its own Start; only the current holder clears it.
    if (g_instance == this) g_instance = nullptr;
}

void UIMainMenu::OnMenuButtonClick(UIMainMenuButton* button) {
    nextSelectedButton = Engine::Ref<UIMainMenuButton>(button);
}

void UIMainMenu::OnSceneLoaded(Engine::Scene&, Engine::LoadSceneMode) { UpdateUI(); }

void UIMainMenu::OnSceneUnloaded(Engine::Scene&) { UpdateUI(); }

void UIMainMenu::OnActiveSceneChanged(Engine::Scene* scene) {
    const std::string name = scene ? scene->name() : std::string();
    if (auto* group = buttonsGroup.Get())
        group->SetActive(std::find(allowedScenes.begin(), allowedScenes.end(), name) != allowedScenes.end());

    // A scene without an entry leaves the recorded button in place, so passing through a screen
    // off the list does not lose the mark.
    for (const auto& [sceneName, button] : sceneButtons)
        if (sceneName == name && button) nextSelectedButton = button;
    UIMainMenuButton* next = nextSelectedButton.Get();
    for (const auto& ref : menuButtons)
        if (auto* button = ref.Get(); button && button->IsSelected() && button != next) button->SetIsSelected(false);
    if (next) next->SetIsSelected(true);

    auto* classic = classicButton.Get();
    auto* expert = expertButton.Get();
    if (name == Constants::SceneNames::MapExpert) {
        if (classic) classic->gameObject()->SetActive(false);
        if (expert) {
            expert->gameObject()->SetActive(true);
            // This mark is set apart from next, which keeps its own: coming from the special map,
            // both buttons are marked. The loop above clears this one at the next change unless it
            // is then next.
            expert->SetIsSelected(true);
        }
    } else {
        if (classic) classic->gameObject()->SetActive(true);
        if (expert) expert->gameObject()->SetActive(false);
    }
    UpdateUI();
}

}  // namespace Quintara::MenuBar

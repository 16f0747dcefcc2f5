#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subscription.h"
#include "screens/menubar/UIMainMenuButton.h"

namespace Quintara::MenuBar {

// The persistent row of campaign buttons at the bottom of the maps. Once started it is kept
// across scene loads; it shows its buttons only while a scene of `allowedScenes` is active, marks
// the button clicked last when the next scene becomes active, swaps the classic button for the
// expert one on the expert map, and has every button refresh on each load, unload and change of
// the active scene.
class UIMainMenu : public Engine::Behaviour {
public:
    // The bar, from its start to its destruction; null before and after.
    static UIMainMenu* Instance();
    // Every button of the bar refreshes, in bar order; nothing without a bar.
    static void UpdateUI();

    std::vector<std::string> allowedScenes;
    Engine::Ref<Engine::GameObject> buttonsGroup;
    std::vector<Engine::Ref<UIMainMenuButton>> menuButtons;  // bar order
    Engine::Ref<UIMainMenuButton> startSelected;
    Engine::Ref<UIMainMenuButton> classicButton;
    Engine::Ref<UIMainMenuButton> expertButton;
    // The button to mark at the next change of the active scene.
    Engine::Ref<UIMainMenuButton> nextSelectedButton;
    // The button of each screen a bar button leads to: whichever way that screen came in front
    // (the bar, a button of the map, an end screen), the bar marks its button.
    std::vector<std::pair<std::string, Engine::Ref<UIMainMenuButton>>> sceneButtons;

    void OnMenuButtonClick(UIMainMenuButton* button);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    void OnSceneUnloaded(Engine::Scene& scene);
    void OnActiveSceneChanged(Engine::Scene* scene);

    std::vector<Engine::Subscription> subscriptions_;
};

}  // namespace Quintara::MenuBar

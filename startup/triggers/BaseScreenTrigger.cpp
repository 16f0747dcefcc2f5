/*
 * Connects a button to the scene loader: Start subscribes OnClick, and the subscription is held in
 * clicked_. Without a button nothing is subscribed.
 */
#include "startup/triggers/BaseScreenTrigger.h"

#include "engine/core/Debug.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::SceneManagement {

void BaseScreenTrigger::Start() {
    if (auto* button = Button.Get()) clicked_ = button->onClick.Subscribe([this] { OnClick(); });
}

void BaseScreenTrigger::OnClick() {
    // Looked up on each click, so a loader registered after Start is still found.
    auto loader = ServiceLocator::GameServices::GetService<ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogWarning("[BaseScreenTrigger] No scene loader registered; " + Scene + " is not opened.");
        return;
    }
    loader->LoadScene(AssetBundle, Scene, Mode, Args);
}

}  // namespace Quintara::SceneManagement

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Tutorial {

// Asks the scene loader for a popup scene over the current screen; logged when there is none.
void OpenAdditively(const std::string& bundleName, const std::string& sceneName,
                    std::shared_ptr<SceneManagement::SceneArguments> arguments = nullptr);

// A click listener on a button that may be unset (then nothing is subscribed).
inline Engine::Subscription OnClick(const Engine::Ref<Engine::Button>& button, std::function<void()> action) {
    return button ? button->onClick.Subscribe(std::move(action)) : Engine::Subscription();
}

}  // namespace Quintara::Tutorial

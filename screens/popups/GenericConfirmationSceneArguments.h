#pragma once
#include <functional>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Popups {

// Opens a confirmation popup with the action to run when the player confirms.
class GenericConfirmationSceneArguments : public SceneManagement::SceneArguments {
public:
    std::function<void()> ConfirmAction;
};

}  // namespace Quintara::Popups

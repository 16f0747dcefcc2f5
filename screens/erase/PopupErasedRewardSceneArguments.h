#pragma once
#include <functional>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Erase {

// What the erase-mode reward popup is opened with.
class PopupErasedRewardSceneArguments : public SceneManagement::SceneArguments {
public:
    // Runs when the popup has closed.
    std::function<void()> OnClose;
    // The soft currency the claim pays.
    int rewardAmount = 0;
};

}  // namespace Quintara::Erase

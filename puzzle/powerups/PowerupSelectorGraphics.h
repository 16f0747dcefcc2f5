#pragma once
#include "engine/core/Routine.h"
#include "framework/util/Event.h"

namespace Quintara::Nonogram {

// View port: the scene implements it.
// The powerup carousel as the level screen and the powerup runner drive it.
class PowerupSelectorGraphics {
public:
    virtual ~PowerupSelectorGraphics() = default;
    // The carousel's access button and its background button.
    virtual void SetButtonsInteractable(bool interactable) = 0;
    // Hides the carousel; ends at once when it is closed.
    virtual Engine::Routine Hide() = 0;

    // Raised when the player watched a rewarded video from the carousel.
    KVKit::Event<> OnRewardedVideoWatched;
};

}  // namespace Quintara::Nonogram

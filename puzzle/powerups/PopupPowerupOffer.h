#pragma once
#include <memory>

#include "puzzle/powerups/PowerupOfferSceneArg.h"

namespace Quintara::Nonogram {

// The starting-powerup offer popup.
struct PopupPowerupOffer {
    // Loads the offer popup additively with the arguments.
    static void OpenPopup(std::shared_ptr<PowerupOfferSceneArg> args);
};

}  // namespace Quintara::Nonogram

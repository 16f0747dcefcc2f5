/*
 * Pairs the callback that takes a powerup config with the names of the scene that receives it.
 */
#pragma once
#include <functional>
#include <memory>

#include "puzzle/powerups/PowerupConfig.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Nonogram {

// What the starting-powerup offer popup is opened with.
class PowerupOfferSceneArg : public SceneManagement::SceneArguments {
public:
    static constexpr const char* BundleName = "popup-powerup-offer";
    static constexpr const char* SceneName = "PopupPowerupOffer";

    static std::shared_ptr<PowerupOfferSceneArg> Create(
        std::function<void(std::shared_ptr<PowerupConfig>)> confirmAction) {
        auto args = std::make_shared<PowerupOfferSceneArg>();
        args->ConfirmAction = std::move(confirmAction);
        return args;
    }

    // Empty when Create was given an empty function; calling it then throws
    // std::bad_function_call, so test it before the call.
    std::function<void(std::shared_ptr<PowerupConfig>)> ConfirmAction;
};

}  // namespace Quintara::Nonogram

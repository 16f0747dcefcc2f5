#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/powerups/PowerupOfferSceneArg.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Nonogram {

// The starting-powerup offer on a hard level with a blank board: accepting runs the offered
// powerup through the arguments' confirm action; closing (button or back key) declines. Either
// answer sends "starting_powerup_offered" once.
class PopupPowerupOffer : public Popups::PopupBaseGraphics {
public:
    static constexpr const char* OfferedEvent = "starting_powerup_offered";
    static constexpr const char* AcceptedParameter = "powerup_accepted";

    // Loads the offer popup additively with the arguments.
    static void OpenPopup(std::shared_ptr<PowerupOfferSceneArg> args);

    // Scene-supplied.
    Engine::Ref<Engine::Button> CloseButton;
    Engine::Ref<Engine::Button> ActivateButton;
    std::shared_ptr<PowerupConfig> PowerupToActivate;

    void ActivateRandomLine();

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    static void LogOffer(bool accepted);

    std::shared_ptr<PowerupOfferSceneArg> powerupOfferSceneArg_;
    Engine::Subscription closeClicked_, activateClicked_;
};

}  // namespace Quintara::Nonogram

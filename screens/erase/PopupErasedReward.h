#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Erase {

// The erase-mode event's reward: shows the amount the claim paid; its button flies the coins to
// the counter and closes it a second later. The claim is paid before the popup opens, so the back
// key, which closes it at once, loses nothing; the counter then shows the new balance without the
// flight.
class PopupErasedReward : public Popups::PopupBaseGraphics {
public:
    Engine::Ref<Engine::Button> requestSCButton;
    Engine::Ref<Engine::Text> coinsAmountText;
    int rewardAmount = 0;

    void OnRequestReward();

protected:
    void OnAwake() override;

private:
    Engine::Routine CloseAfterFlight();
    bool requested_ = false;
    Engine::Subscription requestClick_;
};

}  // namespace Quintara::Erase

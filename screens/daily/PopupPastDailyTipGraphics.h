#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Engine {
class Button;
}

namespace Quintara::Daily {

// The one-time tip of the daily calendar ("popup-past-daily-tip"/"PopupPastDailyTip"): today's
// puzzle is free, missed days can be bought. Its button closes it.
class PopupPastDailyTipGraphics : public Popups::PopupBaseGraphics {
public:
    Engine::Ref<Engine::Button> okButton;

protected:
    void OnAwake() override;

private:
    Engine::Subscription okClick_;
};

}  // namespace Quintara::Daily

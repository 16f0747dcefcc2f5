/*
 * Connects the tip's OK button to ClosePopup, through a Ref that is tested before use.
 */
#include "screens/daily/PopupPastDailyTipGraphics.h"

#include "engine/ui/Button.h"

namespace Quintara::Daily {

void PopupPastDailyTipGraphics::OnAwake() {
    Engine::Ref<PopupPastDailyTipGraphics> self(this);
    if (okButton)
        okClick_ = okButton->onClick.Subscribe([self] {
            if (self) self->ClosePopup();
        });
}

}  // namespace Quintara::Daily

#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace OstrelLocalization::UI {
class TextLocalize;
}

namespace Quintara::Popups {

// Tells a VIP player how many coins the VIP status earned today; its button closes it.
class PopupVipDailyRewardGraphics : public PopupBaseGraphics {
public:
    static constexpr const char* TitleLocaleKey = "PopupVipEarnedCoinsTitleLocaleKey";

    // Takes the day's amount as its one substitution value.
    Engine::Ref<OstrelLocalization::UI::TextLocalize> titleLabel;

    static void OpenPopup();
    using PopupBaseGraphics::OpenPopup;

protected:
    void OnAwake() override;

private:
    Engine::Routine ShowAmount();
};

}  // namespace Quintara::Popups

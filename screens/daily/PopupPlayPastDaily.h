#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "framework/time/DateTime.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Quintara::Daily {

class PopupPlayPastDailySceneArguments;

// Offers a locked past day of the daily calendar: its level for soft currency, or the VIP popup.
// The price is checked against the balance first: too few coins open the shop, and a price of 0
// or less sells nothing.
class PopupPlayPastDaily : public Popups::PopupBaseGraphics {
public:
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> buyDailyButton;
    Engine::Ref<Engine::Text> buyDailyAmountText;
    Engine::Ref<Engine::Button> becomeAVipButton;
    Engine::Ref<Engine::Text> headerText;
    // The arguments of the popup opened last.
    static inline std::shared_ptr<PopupPlayPastDailySceneArguments> screenArgs;
    int dailyPrice = 0;

    void OnBuyDailyButtonClick();
    void OnLevelBought();
    void OpenShop();
    void OnBecomeAVipButtonClick();
    void UpdateHeaderText(const KVKit::DateTime& date);

protected:
    void OnAwake() override;
    // The header's date once the labels have woken.
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription closeClick_;
    Engine::Subscription buyClick_;
    Engine::Subscription vipClick_;
};

}  // namespace Quintara::Daily

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "startup/scenes/SceneArguments.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Quintara::Economy::Vip {}

namespace Quintara::Economy::Vip {
class VipLifetimeOffer;
}

namespace Quintara::Vip {

// What the lifetime VIP offer popup is opened with: what runs when it closes.
class VipLifetimeOfferSceneArguments : public SceneManagement::SceneArguments {
public:
    std::function<void()> OnClose;
};

// The remaining seconds of an offer as its countdowns show them: "HH:mm:ss", the hours wrapping
// after a day.
std::string LifetimeOfferTimer(std::int64_t remainingSeconds);

// The lifetime VIP offer popup: the discount, the offer's price beside the full price, and the
// countdown, ticking once a second; it closes itself when the offer runs out.
class VipLifetimeOfferGraphics : public Popups::PopupBaseGraphics {
public:
    static constexpr const char* TimerFormat = "HH:mm:ss";
    static constexpr const char* OffLocaleKey = "ScreenShopOffLocaleKey";

    Engine::Ref<Engine::Button> BackButton;
    Engine::Ref<Engine::Text> TimerText;
    Engine::Ref<Engine::Button> BuyButton;
    Engine::Ref<Engine::Text> DiscountText;
    // The offer's (discounted) price and the regular lifetime price, struck through by the layout.
    Engine::Ref<Engine::Text> PriceText;
    Engine::Ref<Engine::Text> FullPriceText;
    std::shared_ptr<const Economy::Vip::VipLifetimeOffer> vipLifetimeOfferModel;

    // "{percent}%", a line break, then " " and the localized "off".
    static std::string OffText(int percent);
    static void OpenPopup(std::function<void()> onClose);
    void TryBuy();
    void OnPurchaseAttempt(bool succeeded);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine Countdown();
    std::vector<Engine::Subscription> clicks_;
};

// The map's button with the lifetime offer's countdown; at the end it shows 00:00:00 and stops.
class VipOfferLifetimeHudButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> Button;
    Engine::Ref<Engine::Text> TimerText;
    std::shared_ptr<const Economy::Vip::VipLifetimeOffer> vipLifetimeOfferModel;

    void OnClick() { VipLifetimeOfferGraphics::OpenPopup(nullptr); }

protected:
    void Start() override;
    void OnDestroy() override { StopAllRoutines(); }

private:
    Engine::Routine Countdown();
    Engine::Subscription click_;
};

}  // namespace Quintara::Vip

/*
 * Sells the lifetime VIP offer through a popup and a map button, both reading the offer model that
 * the VIP service hands out. The close callback travels as scene arguments: OpenPopup gives them
 * to the scene loader and Start reads them back under the same bundle and scene names. Start fills
 * the labels, hooks the buttons and starts the countdown. A purchase runs from TryBuy through the
 * model to OnPurchaseAttempt, which shows the outcome and, on success, records the sale for
 * marketing.
 */
#include "screens/vip/VipLifetimeOfferGraphics.h"

#include <chrono>

#include "economy/shop/KVProductExtension.h"
#include "economy/shop/MarketingPurchase.h"
#include "economy/store/KVProduct.h"
#include "economy/vip/VipLifetimeOffer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Vip {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

// The cast turns whole seconds into the formatter's own duration type, whatever its unit. For
// example 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as 01:02:05.
std::string LifetimeOfferTimer(std::int64_t remainingSeconds) {
    using DailyLevel::DateTimeLocalization;
    return DateTimeLocalization::Beautify(
        std::chrono::duration_cast<DateTimeLocalization::Duration>(std::chrono::seconds(remainingSeconds)),
        VipLifetimeOfferGraphics::TimerFormat);
}

// With 40 the text is "40%", a line break, a space and the localized word. A missing translation
// adds nothing, so the percentage still shows.
std::string VipLifetimeOfferGraphics::OffText(int percent) {
    return std::to_string(percent) + "%\n " + OstrelLocalization::UI::Localization::Get(OffLocaleKey).value_or("");
}

void VipLifetimeOfferGraphics::OpenPopup(std::function<void()> onClose) {
    auto args = std::make_shared<VipLifetimeOfferSceneArguments>();
    args->OnClose = std::move(onClose);
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupVipLifetimeOffer, SceneNames::PopupVipLifetimeOffer,
                          Engine::LoadSceneMode::Additive, args);
}

void VipLifetimeOfferGraphics::Start() {
    if (auto vip = GameServices::GetService<Economy::Vip::IVipService>()) {
        vipLifetimeOfferModel = vip->VipLifetimeOffer();
        if (vipLifetimeOfferModel) {
            if (auto* label = DiscountText.Get()) label->text = OffText(vipLifetimeOfferModel->PriceDiscountPercent());
            // Each label shows the price it names; a product that is none shows nothing.
            if (auto* label = PriceText.Get())
                if (const auto& offer = vipLifetimeOfferModel->VipLifetimeOfferProduct())
                    label->text = Economy::KVProductExtension::LocalizationPrice(*offer);
            if (auto* label = FullPriceText.Get())
                if (const auto& full = vipLifetimeOfferModel->VipLifetimeProduct())
                    label->text = Economy::KVProductExtension::LocalizationPrice(*full);
        }
    }
    // The button handlers hold this Ref and test it before use, so a click handled after the popup
    // is gone does nothing.
    Engine::Ref<VipLifetimeOfferGraphics> self(this);
    if (BuyButton) {
        // Without a model or an offer product there is nothing to sell, so the button stays
        // visible but cannot be pressed.
        BuyButton->interactable = vipLifetimeOfferModel && vipLifetimeOfferModel->VipLifetimeOfferProduct();
        clicks_.push_back(BuyButton->onClick.Subscribe([self] {
            if (self) self->TryBuy();
        }));
    }
    if (BackButton)
        clicks_.push_back(BackButton->onClick.Subscribe([self] {
            if (self) self->ClosePopup();
        }));
    StartRoutine(Countdown());
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        if (auto args = loader->GetSceneArguments<VipLifetimeOfferSceneArguments>(
                AssetBundleNames::PopupVipLifetimeOffer, SceneNames::PopupVipLifetimeOffer))
            if (args->OnClose) OnPopupClosed.push_back(args->OnClose);
}

// The countdown works on this object's label and model, so it is stopped before the base class
// tears down.
void VipLifetimeOfferGraphics::OnDestroy() {
    StopAllRoutines();
    PopupBaseGraphics::OnDestroy();
}

// The remaining time is read from the model on each pass rather than counted down here, so a late
// tick cannot make the display drift. The label is written before the check, so the last value is
// shown before the popup closes. Having no model counts as 0 seconds left and closes the popup on
// the first pass.
Engine::Routine VipLifetimeOfferGraphics::Countdown() {
    while (true) {
        const std::int64_t remaining = vipLifetimeOfferModel ? vipLifetimeOfferModel->GetRemainingOfferTime() : 0;
        if (auto* label = TimerText.Get()) label->text = LifetimeOfferTimer(remaining);
        if (remaining <= 0) {
            ClosePopup();
            co_return;
        }
        co_await Engine::WaitForSeconds(1.0f);
    }
}

void VipLifetimeOfferGraphics::TryBuy() {
    if (!vipLifetimeOfferModel) return;
    Engine::Ref<VipLifetimeOfferGraphics> self(this);
    vipLifetimeOfferModel->Buy(
        [self](bool succeeded, const std::string&, const std::string&, Economy::IAPFailureReason) {
            if (self) self->OnPurchaseAttempt(succeeded);
        });
}

// A failed purchase leaves this popup open, so the player can try again. After a success it stays
// open under the success popup and closes when that one does. Nothing here grants VIP; this method
// handles only feedback and the marketing record.
void VipLifetimeOfferGraphics::OnPurchaseAttempt(bool succeeded) {
    if (!succeeded) {
        Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
        return;
    }
    Engine::Ref<VipLifetimeOfferGraphics> self(this);
    Popups::PopupPurchaseSuccessGraphics::OpenPopup(Popups::PurchaseFeedbackMessageEnum::VIPLifetime, [self] {
        if (self) self->ClosePopup();
    });
    if (vipLifetimeOfferModel && vipLifetimeOfferModel->VipLifetimeOfferProduct())
        Economy::MarketingPurchase::Record(*vipLifetimeOfferModel->VipLifetimeOfferProduct());
}

void VipOfferLifetimeHudButton::Start() {
    if (auto vip = GameServices::GetService<Economy::Vip::IVipService>())
        vipLifetimeOfferModel = vip->VipLifetimeOffer();
    StartRoutine(Countdown());
    Engine::Ref<VipOfferLifetimeHudButton> self(this);
    if (Button)
        click_ = Button->onClick.Subscribe([self] {
            if (self) self->OnClick();
        });
}

// Unlike the popup's countdown, the end only stops the routine: the button stays on the map and
// can still be clicked. Without a model it writes the zero time once and ends.
Engine::Routine VipOfferLifetimeHudButton::Countdown() {
    while (true) {
        const std::int64_t remaining = vipLifetimeOfferModel ? vipLifetimeOfferModel->GetRemainingOfferTime() : 0;
        if (auto* label = TimerText.Get()) label->text = LifetimeOfferTimer(remaining);
        if (remaining <= 0) co_return;
        co_await Engine::WaitForSeconds(1.0f);
    }
}

}  // namespace Quintara::Vip

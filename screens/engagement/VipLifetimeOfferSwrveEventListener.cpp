/*
 * Carries a tapped message button through to a store purchase and its feedback popup. OnRegister
 * listens for messages being shown and dismissed through swrveClient, which therefore has to be
 * set before it runs. A shown message adds the custom-action subscription and the touch lock, and
 * a dismissal or deregistration removes both. An accepted action raises the loading locker and
 * calls the shop, whose answer comes back to the static OnPurchaseProcessed.
 */
#include "screens/engagement/VipLifetimeOfferSwrveEventListener.h"

#include "analytics/senders/CustomActionParserLib.h"
#include "analytics/senders/ISwrveClient.h"
#include "analytics/senders/SwrveListeners.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/shop/ShopProductIds.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Prefabs.h"
#include "presentation/views/LoadingLocker.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "startup/scenes/TouchLocker.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Engagement {

using Analytics::CustomActionParserLib;
using Analytics::CustomActionType;
using ServiceLocator::GameServices;

std::shared_ptr<Analytics::SwrveEventListener> VipLifetimeOfferSwrveEventListener::Create() {
    return std::make_shared<VipLifetimeOfferSwrveEventListener>();
}

void VipLifetimeOfferSwrveEventListener::OnRegister() {
    // Without a client or its message listener nothing is subscribed, and this method makes no
    // later attempt.
    auto* messages = swrveClient ? swrveClient->InAppMessageListener() : nullptr;
    if (!messages) return;
    // The callbacks hold a bare this, so they must end before the listener does; the handles kept
    // in the members are what OnDeregister ends them with.
    messageShown_ = messages->OnSwrveInAppMessageShow.SubscribeScoped(
        [this](const std::string& format) { OnInAppMessageShow(format); });
    messageDismissed_ = messages->OnSwrveInAppMessageDismiss.SubscribeScoped(
        [this](const std::string& format) { OnInAppMessageDismiss(format); });
}

void VipLifetimeOfferSwrveEventListener::OnDeregister() {
    messageShown_.Unsubscribe();
    messageDismissed_.Unsubscribe();
    customActions_.Unsubscribe();
    DestroyOverlay();
}

void VipLifetimeOfferSwrveEventListener::OnInAppMessageShow(const std::string&) {
    // One member holds this subscription, so a second show replaces the first and one tap does not
    // buy twice.
    if (auto* buttons = swrveClient ? swrveClient->CustomButtonListener() : nullptr)
        customActions_ =
            buttons->OnSwrveCustomAction.SubscribeScoped([this](const std::string& action) { OnCustomAction(action); });
    // A lock is already up when messages follow each other without a dismissal. Creating another
    // would overwrite the reference and leave the first canvas with nobody to destroy it.
    if (overlayLockCanvas) return;
    // The same invisible, top-most canvas the scene loader's touch lock is made of.
    using SceneManagement::TouchLocker;
    if (!Engine::Prefabs::Has(TouchLocker::assetPath))
        Engine::Prefabs::Register(TouchLocker::assetPath, &TouchLocker::BuildTouchLockCanvas);
    overlayLockCanvas = Engine::Instantiate(TouchLocker::assetPath);
}

void VipLifetimeOfferSwrveEventListener::OnInAppMessageDismiss(const std::string&) {
    customActions_.Unsubscribe();
    DestroyOverlay();
}

void VipLifetimeOfferSwrveEventListener::OnCustomAction(const std::string& customAction) {
    const auto action = CustomActionParserLib::ParseCustomAction(customAction);
    // Type and product must both match, and anything else is dropped without a popup, even for a
    // VIP player.
    if (action.actionType != CustomActionType::Iap || action.actionValue != Economy::ShopProductIds::VipLifetimeOffer)
        return;
    const auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    if (!vip) {
        // Nobody could be told of the purchase: it is not sold.
        Engine::Debug::LogWarning("[VipLifetimeOffer] No VIP service: the offer is not bought.");
        return;
    }
    if (vip->IsVip()) {
        Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
        return;
    }
    // The locker goes up before the shop is called, so an answer that came during the call itself
    // would still find it there to hide.
    UI::LoadingLocker::Show(true, PurchaseTimeOut);
    Economy::QuintaraShop::BuyWithIAP(
        Economy::ShopProductIds::VipLifetimeOffer, [](const Economy::QuintaraShop::PurchaseResult& result) {
            OnPurchaseProcessed(result.Succeeded, result.ProductId, result.Receipt, result.FailureReason);
        });
}

void VipLifetimeOfferSwrveEventListener::OnPurchaseProcessed(bool succeeded, const std::string&, const std::string&,
                                                             Economy::IAPFailureReason) {
    // Hidden before the outcome is looked at, so success and failure both free the screen.
    UI::LoadingLocker::Hide();
    if (!succeeded) {
        Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
        return;
    }
    if (const auto vip = GameServices::GetService<Economy::Vip::IVipService>()) vip->OnLifetimeProductBought();
    Popups::PopupPurchaseSuccessGraphics::OpenPopup(Popups::PurchaseFeedbackMessageEnum::VIPLifetime, nullptr);
}

void VipLifetimeOfferSwrveEventListener::DestroyOverlay() {
    // Does nothing when there is no canvas or its destruction was already requested. Resetting the
    // reference lets the next message build a new lock.
    if (auto* canvas = overlayLockCanvas.Get(); canvas && !canvas->IsDestroyRequested()) Engine::Destroy(canvas);
    overlayLockCanvas.Reset();
}

}  // namespace Quintara::Engagement

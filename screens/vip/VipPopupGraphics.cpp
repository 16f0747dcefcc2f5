/*
 * Runs the VIP purchase popup, from product set-up to the outcome of a purchase. Awake takes the
 * VIP service, hooks the plain buttons and the back key, and starts a routine that fills in both
 * products after the first frame. A click on a product shows the loading locker and calls the
 * shop; the result tells the service, opens the success or failure popup and records the sale.
 * When the success popup closes, this one closes and the player goes to the classic campaign
 * scene.
 */
#include "screens/vip/VipPopupGraphics.h"

#include "campaigns/IClassicCampaignProgression.h"
#include "economy/shop/KVProductExtension.h"
#include "economy/shop/MarketingPurchase.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/store/ProductSubscription.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/views/LoadingLocker.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/vip/Typewriter.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Vip {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

namespace {
// Shared by every instance of the popup and read at click time, so pages set while a popup is open
// take effect on its next click.
std::function<void()> privacyPolicyPage, termsOfServicePage;

// Takes a base pointer, so the subscription and the lifetime product share it. Null gives the
// localized "unavailable" text, or an empty string if that has no translation.
std::string PriceOrUnavailable(const Economy::KVProduct* product) {
    if (product) return Economy::KVProductExtension::LocalizationPrice(*product);
    return OstrelLocalization::UI::Localization::Get(VipPopupGraphics::UnavailableLocaleKey).value_or("");
}
}  // namespace

// Replaces both pages at once; passing an empty function for one of them turns that link off.
void VipPopupGraphics::SetLegalPages(std::function<void()> privacyPolicy, std::function<void()> termsOfService) {
    privacyPolicyPage = std::move(privacyPolicy);
    termsOfServicePage = std::move(termsOfService);
}

void VipPopupGraphics::OpenPopup() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupVip, SceneNames::PopupVip, Engine::LoadSceneMode::Additive, nullptr);
}

void VipPopupGraphics::Awake() {
    vipService = GameServices::GetService<Economy::Vip::IVipService>();
    StartRoutine(SetUpProducts());
    for (const auto& text : animatedTexts) StartRoutine(Typewriter(text, textAnimationSpeed));
    // This build runs on neither phone store: neither store's terms apply.
    if (auto* ios = iosTerms.Get()) ios->SetActive(false);
    if (auto* android = androidTerms.Get()) android->SetActive(false);
    Engine::Ref<VipPopupGraphics> self(this);
    // A button the layout left unset is skipped, so a scene may omit any of these.
    auto bind = [&](const Engine::Ref<Engine::Button>& button, std::function<void()> action) {
        if (button) clicks_.push_back(button->onClick.Subscribe(std::move(action)));
    };
    bind(returnButton, [self] {
        if (self) self->ClosePopup();
    });
    // Captures no self: the page functions live outside the popup, so the click needs nothing from
    // it.
    bind(privacyPolicyButton, [] {
        if (privacyPolicyPage) privacyPolicyPage();
    });
    bind(termsServiceButton, [] {
        if (termsOfServicePage) termsOfServicePage();
    });
    // The back key does the same as the return button. The handle is kept because ClosePopup and
    // OnDestroy need it to remove the registration.
    backKey_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent(
        [self] {
            if (self) self->ClosePopup();
        },
        this);
}

// Covers a scene torn down without ClosePopup, which would otherwise leave the back key
// registered. If ClosePopup has run, the handle is already released and must not be released
// again.
void VipPopupGraphics::OnDestroy() {
    clicks_.clear();
    if (!closed_) KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKey_);
}

// Until the first frame ends, the price labels keep their layout text and the product buttons have
// no click handler. setUp_ turns true only after both products are done, so IsSetUp never reports
// a half-filled popup.
Engine::Routine VipPopupGraphics::SetUpProducts() {
    co_await Engine::EndOfFrame();
    SetUpSubscription();
    SetUpLifetime();
    setUp_ = true;
}

// The price text and the button state come from the same product pointer, so a missing product
// shows as unavailable and also disables its button. The click handler is attached either way and
// checks the product again.
void VipPopupGraphics::SetUpSubscription() {
    if (vipService) subscriptionProduct = vipService->GetSubscriptionProduct();
    if (auto* label = subscriptionPriceText.Get()) label->text = PriceOrUnavailable(subscriptionProduct.get());
    if (auto* button = subscriptionButton.Get()) {
        button->interactable = subscriptionProduct != nullptr;
        Engine::Ref<VipPopupGraphics> self(this);
        clicks_.push_back(button->onClick.Subscribe([self] {
            if (self) self->OnSubscriptionProductClicked();
        }));
    }
}

void VipPopupGraphics::SetUpLifetime() {
    if (vipService) lifetimeProduct = vipService->VipLifetime();
    if (auto* label = lifetimePriceText.Get()) label->text = PriceOrUnavailable(lifetimeProduct.get());
    if (auto* button = lifetimeOfferButton.Get()) {
        button->interactable = lifetimeProduct != nullptr;
        Engine::Ref<VipPopupGraphics> self(this);
        clicks_.push_back(button->onClick.Subscribe([self] {
            if (self) self->OnLifetimeProductClicked();
        }));
    }
}

// May be called from the return button, the back key and the success popup. The closed_ flag lets
// only the first call through, so the scene is unloaded and the back key removed once.
void VipPopupGraphics::ClosePopup() {
    if (closed_) return;
    closed_ = true;
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKey_);
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->UnloadScene(AssetBundleNames::PopupVip, SceneNames::PopupVip);
}

// The locker blocks further input while the shop works. Whoever receives the result must hide it:
// the purchase handler if the popup still exists, otherwise the callback itself.
void VipPopupGraphics::OnSubscriptionProductClicked() {
    if (!subscriptionProduct) return;
    UI::LoadingLocker::Show(true, LoadingTimeOut);
    Engine::Ref<VipPopupGraphics> self(this);
    Economy::QuintaraShop::BuyWithIAP(*subscriptionProduct, [self](const Economy::QuintaraShop::PurchaseResult& r) {
        if (self)
            self->OnSubscriptionProductPurchased(r.Succeeded);
        else
            UI::LoadingLocker::Hide();
    });
}

void VipPopupGraphics::OnLifetimeProductClicked() {
    if (!lifetimeProduct) return;
    UI::LoadingLocker::Show(true, LoadingTimeOut);
    Engine::Ref<VipPopupGraphics> self(this);
    Economy::QuintaraShop::BuyWithIAP(*lifetimeProduct, [self](const Economy::QuintaraShop::PurchaseResult& r) {
        if (self)
            self->OnLifetimeProductPurchased(r.Succeeded);
        else
            UI::LoadingLocker::Hide();
    });
}

void VipPopupGraphics::OnSubscriptionProductPurchased(bool success) {
    if (!success) {
        ShowFailurePopup();
        UI::LoadingLocker::Hide();
        return;
    }
    // The service is told before any success feedback, and by product name, whereas the lifetime
    // purchase needs no name.
    if (vipService && subscriptionProduct) vipService->SubscriptionProductBought(subscriptionProduct->Name);
    UI::LoadingLocker::Hide();
    ShowSuccessPopup(subscriptionPurchaseSuccessSceneArguments);
    if (subscriptionProduct)
        Economy::MarketingPurchase::Record(*subscriptionProduct, Platform::MarketingPurchaseKind::Subscription);
}

// On success the order is service, locker, success popup, marketing record. The success popup only
// starts to open here, so the record does not wait for the player to dismiss it.
void VipPopupGraphics::OnLifetimeProductPurchased(bool succeeded) {
    if (!succeeded) {
        UI::LoadingLocker::Hide();
        ShowFailurePopup();
        return;
    }
    if (vipService) vipService->OnLifetimeProductBought();
    UI::LoadingLocker::Hide();
    ShowSuccessPopup(lifetimePurchaseSuccessSceneArguments);
    if (lifetimeProduct) Economy::MarketingPurchase::Record(*lifetimeProduct);
}

// The close callback is set on each call, just before opening, so it refers to the popup now on
// screen even if the arguments object was used before. Null arguments open nothing, and then
// OnSuccessPopupClosed does not run.
void VipPopupGraphics::ShowSuccessPopup(
    const std::shared_ptr<Popups::PopupPurchaseSuccessSceneArguments>& sceneArguments) {
    if (!sceneArguments) return;
    Engine::Ref<VipPopupGraphics> self(this);
    sceneArguments->OnClose = [self] {
        if (self) self->OnSuccessPopupClosed();
    };
    Popups::PopupPurchaseSuccessGraphics::OpenPopup(sceneArguments);
}

void VipPopupGraphics::ShowFailurePopup() {
    Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
}

// Reached only after a successful purchase. Closing comes first, so the back key is released
// before the campaign scene change begins.
void VipPopupGraphics::OnSuccessPopupClosed() {
    ClosePopup();
    if (auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>())
        classic->GoToCampaignScene(nullptr);
}

}  // namespace Quintara::Vip

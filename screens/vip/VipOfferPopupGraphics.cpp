/*
 * Runs the themed VIP offer popups, where one class serves several scenes and SceneOf maps a theme
 * to its scene. Start picks the button row by whether the VIP service reports a trial, and only
 * then fetches the subscription product. BuyTrial buys that product behind the loading locker, and
 * the result leads to the failure popup or to the service, the success popup and the marketing
 * record. The other buttons lead to the full VIP popup.
 */
#include "screens/vip/VipOfferPopupGraphics.h"

#include "economy/shop/MarketingPurchase.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/store/ProductSubscription.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/views/LoadingLocker.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/vip/Typewriter.h"
#include "screens/vip/VipPopupGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Vip {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

// Both output strings are written only when the result is true, so a caller must check it before
// using them.
bool VipOfferPopupGraphics::SceneOf(VipOfferType type, std::string& bundle, std::string& scene) {
    switch (type) {
        case VipOfferType::UnlockAllPacks:
            bundle = AssetBundleNames::PopupVipOfferAllPacks, scene = SceneNames::PopupVipOfferAllPacks;
            return true;
        case VipOfferType::PlayOnAnyOrder:
            bundle = AssetBundleNames::PopupVipOfferAnyOrder, scene = SceneNames::PopupVipOfferAnyOrder;
            return true;
        case VipOfferType::GetDailyRewards:
            bundle = AssetBundleNames::PopupVipOfferDailyReward, scene = SceneNames::PopupVipOfferDailyReward;
            return true;
        case VipOfferType::ShowAllPerks:
            bundle = AssetBundleNames::PopupVipOfferFull, scene = SceneNames::PopupVipOfferFull;
            return true;
        case VipOfferType::UnlockAllDailies:
            Engine::Debug::LogWarning("[VipOfferPopupGraphics] The all-dailies offer has no popup");
            return false;
    }
    // Reached only by a value outside the enumerators. With no default case above, a compiler can
    // warn when a new theme is not handled.
    return false;
}

void VipOfferPopupGraphics::OpenPopup(VipOfferType vipOfferType, std::shared_ptr<VipOfferPopupSceneArgs> args) {
    std::string bundle, scene;
    if (!SceneOf(vipOfferType, bundle, scene)) return;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(bundle, scene, Engine::LoadSceneMode::Additive, std::move(args));
}

void VipOfferPopupGraphics::Start() {
    // The arguments are looked up by this popup's own bundle and scene names, not by fixed
    // constants, because each theme is a different scene.
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        if (auto args = loader->GetSceneArguments<VipOfferPopupSceneArgs>(assetBundleName, sceneName))
            if (args->BackCallback) OnPopupClosed.push_back(args->BackCallback);
    StartRoutine(Typewriter(descriptionText, descriptionTextAnimationSpeed));
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    // Without a trial the rows keep the state the layout gave them and no product is fetched here.
    if (vip && vip->HasTrial()) {
        subscriptionProduct = vip->GetSubscriptionProduct();
        if (auto* row = bottomButtonsWithoutTrial.Get()) row->SetActive(false);
        if (auto* row = bottomButtonsWithTrial.Get()) row->SetActive(true);
        if (subscriptionPurchaseSuccessSceneArguments) {
            Engine::Ref<VipOfferPopupGraphics> self(this);
            // Set here, ahead of any purchase, because ShowSuccessPopup opens these arguments as
            // they are. Closing the success popup then closes this one too.
            subscriptionPurchaseSuccessSceneArguments->OnClose = [self] {
                if (self) self->OnSuccessPopupClosed();
            };
        }
    }
    Engine::Ref<VipOfferPopupGraphics> self(this);
    if (trialButton)
        clicks_.push_back(trialButton->onClick.Subscribe([self] {
            if (self) self->BuyTrial();
        }));
    for (const auto& button : vipButtons)
        if (button)
            clicks_.push_back(button->onClick.Subscribe([self] {
                if (self) self->OpenVip();
            }));
}

// The locker goes up before the shop call and must come down on each path of the result. If this
// popup is gone by then, the callback hides it itself, since the locker is reached through static
// calls and does not belong to the popup.
void VipOfferPopupGraphics::BuyTrial() {
    if (!subscriptionProduct) return;
    UI::LoadingLocker::Show(true, LoadingTimeOut);
    Engine::Ref<VipOfferPopupGraphics> self(this);
    Economy::QuintaraShop::BuyWithIAP(*subscriptionProduct, [self](const Economy::QuintaraShop::PurchaseResult& r) {
        if (self)
            self->OnSubscriptionProductPurchased(r.Succeeded);
        else
            UI::LoadingLocker::Hide();
    });
}

// Relies on BuyTrial having checked subscriptionProduct, which is dereferenced here without
// another test. The locker is hidden before either result popup opens, so it does not cover the
// popup the player has to answer.
void VipOfferPopupGraphics::OnSubscriptionProductPurchased(bool success) {
    if (!success) {
        UI::LoadingLocker::Hide();
        ShowFailurePopup();
        return;
    }
    // The service learns of the subscription before the success popup opens, so VIP state is
    // reported first and feedback follows.
    if (auto vip = GameServices::GetService<Economy::Vip::IVipService>())
        vip->SubscriptionProductBought(subscriptionProduct->Name);
    UI::LoadingLocker::Hide();
    ShowSuccessPopup();
    Economy::MarketingPurchase::Record(*subscriptionProduct, Platform::MarketingPurchaseKind::Subscription);
}

// This popup is not closed here; the VIP popup loads additively beside it.
void VipOfferPopupGraphics::OpenVip() { VipPopupGraphics::OpenPopup(); }

// Without arguments set on the component no success popup opens, and this popup then stays open
// after the purchase.
void VipOfferPopupGraphics::ShowSuccessPopup() {
    if (subscriptionPurchaseSuccessSceneArguments)
        Popups::PopupPurchaseSuccessGraphics::OpenPopup(subscriptionPurchaseSuccessSceneArguments);
}

void VipOfferPopupGraphics::ShowFailurePopup() {
    Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
}

}  // namespace Quintara::Vip

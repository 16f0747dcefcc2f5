/*
 * Runs the shop's rewarded-ad offer from its configuration to the payment. The configuration, the
 * count of paid rewards and the controller factory are static, so all instances share them, while
 * the ad controller and the subscriptions belong to one instance. Once a controller is loaded, its
 * events drive the rest: an invalid request asks for an ad again, a valid one refreshes the view,
 * and a watched ad pays, drops the controller and hides the offer. Another ad then needs a new
 * call to LoadRewardedAdController.
 */
#include "screens/shop/UIShopRewardedAd.h"

#include <string>

#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/ads/RewardedAdController.h"
#include "economy/credits/ICredits.h"
#include "economy/softcurrency/CreditsNames.h"
#include "engine/core/Debug.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "screens/popups/FailedActionGraphics.h"
#include "startup/constants/AdLocations.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Shop {

using ServiceLocator::GameServices;

void UIShopRewardedAd::LoadConfig() {
    // Set before anything can return early, so a missing service or record counts as loaded and is
    // not looked up again by IsAvailable or Start. Calling this method directly reads the
    // configuration afresh.
    configLoaded_ = true;
    creditRewardConfig.reset();
    auto remoteConfig = GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remoteConfig) return;
    if (auto shop = remoteConfig->GetValue<Economy::ShopRemoteConfig>(Economy::ShopRemoteConfig::KEY))
        creditRewardConfig = shop->ShopRewardAdRemoteConfig;
}

bool UIShopRewardedAd::IsAvailable() {
    if (!configLoaded_) LoadConfig();
    // With a limit of 3 the counts 0, 1 and 2 pass and the third paid reward ends the offer. A
    // limit missing from the record reads as 0, which keeps the offer off.
    return creditRewardConfig && creditRewardConfig->IsActive &&
           currentRewardsCount < creditRewardConfig->SessionRewardLimitAmount;
}

void UIShopRewardedAd::Start() {
    vipService = GameServices::GetService<Economy::Vip::IVipService>();
    if (!configLoaded_) LoadConfig();
    UpdateUI();
    Engine::Ref<UIShopRewardedAd> self(this);
    if (auto* button = showAdButton.Get())
        click_ = button->onClick.Subscribe([self] {
            if (auto* offer = self.Get()) offer->OnClickShowAd();
        });
}

void UIShopRewardedAd::LoadRewardedAdController() {
    DisposeController();
    videoAdController =
        controllerFactory_
            ? controllerFactory_()
            : Economy::Ads::RewardedAdController::ForRegisteredAdapter(Constants::AdLocations::ShopRewardedAdLocation);
    if (!videoAdController) return;
    Engine::Ref<UIShopRewardedAd> self(this);
    // Wraps a method as an event handler that looks the object up at each call and does nothing
    // once the reference is empty.
    auto on = [self](void (UIShopRewardedAd::*action)()) {
        return [self, action] {
            if (auto* offer = self.Get()) (offer->*action)();
        };
    };
    watched_ =
        videoAdController->OnAdSuccessfullyWatched.SubscribeScoped(on(&UIShopRewardedAd::OnAdSuccessfullyWatched));
    failed_ = videoAdController->OnFailedToWatchAd.SubscribeScoped(on(&UIShopRewardedAd::OnFailedToWatchAd));
    invalid_ = videoAdController->OnAdRequestInvalid.SubscribeScoped(on(&UIShopRewardedAd::TryToCacheAd));
    valid_ = videoAdController->OnAdRequestValid.SubscribeScoped(on(&UIShopRewardedAd::UpdateUI));
    // Requested only after the four subscriptions, so that even an answer given during the request
    // is heard.
    TryToCacheAd();
}

void UIShopRewardedAd::TryToCacheAd() {
    if (IsAvailable() && videoAdController && !videoAdController->IsAvailable())
        videoAdController->RequestRewardedVideoAd();
}

void UIShopRewardedAd::SetVisualActive(bool mode) {
    auto* visual = rewardAdVisualParent.Get();
    // Leaving early when nothing changes keeps the shop from laying itself out again on each
    // refresh.
    if (!visual || visual->activeSelf() == mode) return;
    visual->SetActive(mode);
    if (onVisibilityChanged) onVisibilityChanged();
}

int UIShopRewardedAd::RewardAmount() const {
    if (!creditRewardConfig) return 0;
    const bool vip = vipService && vipService->IsVip();
    const bool softCurrency = creditRewardConfig->CreditName == Economy::CreditsNames::SoftCurrency;
    // With an amount of 50 and a bonus of 10, a VIP player gets 60 in soft currency; any other
    // credit pays 50 to everyone.
    return creditRewardConfig->CreditAmount + (vip && softCurrency ? creditRewardConfig->VIPSCCreditsBonus : 0);
}

void UIShopRewardedAd::UpdateUI() {
    SetVisualActive(IsAvailable() && videoAdController && videoAdController->IsAvailable());
    if (auto* text = rewardAmountText.Get()) text->text = std::to_string(RewardAmount());
}

void UIShopRewardedAd::OnClickShowAd() {
    if (!videoAdController || !videoAdController->IsAvailable()) return;
    // Blocks a second tap while the ad runs; OnFailedToWatchAd turns the button on again.
    if (auto* button = showAdButton.Get()) button->interactable = false;
    videoAdController->ShowAd();
}

void UIShopRewardedAd::OnAdSuccessfullyWatched() {
    if (creditRewardConfig) {
        const int amount = RewardAmount();
        bool paid = true;
        if (creditRewardConfig->CreditName == Economy::CreditsNames::SoftCurrency) {
            Economy::SoftCurrencyLib::AwardSoftCurrency(amount, Economy::CreditsReasons::RewardedVideoWatched);
            if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
                animation->PlayCurrencyEarningAnimation(amount, nullptr, nullptr);
        } else {
            try {
                auto credits = Economy::KVShop::Credits();
                if (!credits) throw std::runtime_error("no credit store");
                credits->AddCredits(creditRewardConfig->CreditName, creditRewardConfig->CreditAmount,
                                    Economy::CreditsReasons::RewardedVideoWatched);
            } catch (const std::exception& error) {
                // A credit that could not be added is logged and not counted, so it uses up none
                // of the session's limit.
                paid = false;
                Engine::Debug::LogWarning("[UIShopRewardedAd] The reward " + creditRewardConfig->CreditName +
                                          " was not paid: " + error.what());
            }
        }
        if (paid) ++currentRewardsCount;
    }
    DisposeController();
    SetVisualActive(false);
}

void UIShopRewardedAd::OnFailedToWatchAd() {
    if (auto* button = showAdButton.Get()) button->interactable = true;
    Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
}

void UIShopRewardedAd::DisposeController() {
    // The handlers go first, so that disposing the controller cannot call back into this object.
    // Repeated calls do no harm, as the controller is checked and then reset.
    watched_ = {};
    failed_ = {};
    invalid_ = {};
    valid_ = {};
    if (videoAdController) videoAdController->Dispose();
    videoAdController.reset();
}

void UIShopRewardedAd::OnDestroy() {
    click_ = {};
    DisposeController();
}

}  // namespace Quintara::Shop

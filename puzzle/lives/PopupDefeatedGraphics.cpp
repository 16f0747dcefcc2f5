#include "puzzle/lives/PopupDefeatedGraphics.h"

#include "economy/CreditsReasons.h"
#include "economy/ShopPopupOpener.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "puzzle/analytics/NonogramAnalytics.h"
#include "puzzle/screen/PopupDefeatedSceneArguments.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

void PopupDefeatedGraphics::OnAwake() {
    id_ = Analytics::NonogramAnalytics::NewGuid();
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>()) {
        if (auto args = loader->GetSceneArguments<PopupDefeatedSceneArguments>(
                PopupDefeatedSceneArguments::BundleName, PopupDefeatedSceneArguments::SceneName)) {
            resolutionCallback_ = args->ResolutionCallback;
            videoAdController_ = args->AdController;
            remoteConfig_ = args->RemoteConfig;
        }
    }
    if (buttonBuyValueText) buttonBuyValueText->text = std::to_string(remoteConfig_.SCCost);
    SetupAdButton();
    Engine::Debug::LogError("Loading popup (id=" + id_ + ")");
    OnPopupClosed.push_back([] {});
    if (buttonWatchAd) buttonWatchAd->interactable = true;
    if (buttonRestart) restartClicked_ = buttonRestart->onClick.Subscribe([this] { ResolveWithRestart(); });
    if (buttonWatchAd) watchAdClicked_ = buttonWatchAd->onClick.Subscribe([this] { WatchAd(); });
    if (buttonBuy) buyClicked_ = buttonBuy->onClick.Subscribe([this] { BuyWithSC(); });
    if (buttonLeave) leaveClicked_ = buttonLeave->onClick.Subscribe([this] { ResolveWithLeave(); });
}

void PopupDefeatedGraphics::SetupAdButton() {
    const bool adReady = videoAdController_ && videoAdController_->IsAvailable();
    if (buttonWatchAd) buttonWatchAd->gameObject()->SetActive(adReady);
    if (buttonBuy) {
        buttonBuy->gameObject()->SetActive(!adReady);
        buttonBuy->interactable = Economy::SoftCurrencyLib::HasEnoughSoftCurrency(remoteConfig_.SCCost);
    }
}

void PopupDefeatedGraphics::BuyWithSC() {
    if (resolved_) return;
    const int price = remoteConfig_.SCCost;
    if (price <= 0) {
        ResolveWithContinue();  // a free continue: nothing to spend
        return;
    }
    // The checked spend: a balance that no longer covers the price (spent elsewhere while the
    // popup was open) opens the shop and the popup stays.
    // The coins fly from the level's counter to the button, and the counter counts down to the
    // balance as they leave; the continue follows at once.
    Economy::SoftCurrencyLib::TryConsumeSoftCurrencyAndAct(
        price, Economy::CreditsReasons::HealthPurchase,
        [this, price] {
            if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
                animation->PlayCurrencyConsumingAnimation(price, buttonBuy ? buttonBuy->gameObject() : nullptr,
                                                          nullptr);
            ResolveWithContinue();
        },
        [] { Economy::ShopPopupOpener::OpenPopup(Economy::ShopPopupOpener::NotEnoughSC); });
}

void PopupDefeatedGraphics::WatchAd() {
    if (resolved_) return;
    if (buttonWatchAd) buttonWatchAd->interactable = false;
    // No rewarded-ad provider shows ads in this edition: an ad is asked for, nothing is shown.
    if (videoAdController_ && !videoAdController_->IsAvailable()) videoAdController_->RequestRewardedVideoAd();
    Engine::Debug::LogWarning("[PopupDefeatedGraphics] The rewarded ad is not ready.");
}

void PopupDefeatedGraphics::ResolveWithContinue() { Resolve(DefeatResolution::Continue, true); }

void PopupDefeatedGraphics::ResolveWithRestart() { Resolve(DefeatResolution::Restart, true); }

// Leaving replaces the level scene, and the popup with it.
void PopupDefeatedGraphics::ResolveWithLeave() { Resolve(DefeatResolution::Leave, false); }

void PopupDefeatedGraphics::Resolve(DefeatResolution resolution, bool close) {
    // One answer per popup: a second press while it closes would restart or pay twice.
    if (resolved_ || IsClosing()) return;
    resolved_ = true;
    Engine::Debug::LogError("Closing popup (id=" + id_ + ")");
    if (resolutionCallback_) resolutionCallback_(resolution);
    if (close) ClosePopup();
}

void PopupDefeatedGraphics::OnDestroy() {
    restartClicked_.Unsubscribe();
    watchAdClicked_.Unsubscribe();
    buyClicked_.Unsubscribe();
    leaveClicked_.Unsubscribe();
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Nonogram

/*
 * Shows an amount that is already paid and brings the coin counter up to date, either by a coin
 * flight or directly on closing. Nothing here changes the balance. OnAwake reads the scene
 * arguments and hooks up the button and the close callbacks, and requested_ records which of the
 * two ways applies.
 */
#include "screens/erase/PopupErasedReward.h"

#include <stdexcept>
#include <string>

#include "economy/SoftCurrencyLib.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "screens/erase/PopupErasedRewardSceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Erase {

using ServiceLocator::GameServices;

void PopupErasedReward::OnAwake() {
    std::shared_ptr<PopupErasedRewardSceneArguments> args;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        args = loader->GetSceneArguments<PopupErasedRewardSceneArguments>(
            Constants::AssetBundleNames::PopupRewardErasedLevel, Constants::SceneNames::PopupRewardErasedLevel);
    // Closed without the flight, the counter takes the paid balance at once.
    Engine::Ref<PopupErasedReward> self(this);
    // Pushed before the caller's OnClose. After a button press the flight takes care of the
    // counter, so this step is skipped; a missing current holder is tolerated.
    OnPopupClosed.push_back([self] {
        if (self && self->requested_) return;
        auto animation = GameServices::GetService<Currency::ICurrencyAnimation>();
        if (!animation) return;
        try {
            animation->GetCurrentHolder().SetHolderValue(Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), false);
        } catch (const std::out_of_range&) {}
    });
    if (args) {
        if (args->OnClose) OnPopupClosed.push_back(args->OnClose);
        rewardAmount = args->rewardAmount;
    }
    if (auto* button = requestSCButton.Get())
        requestClick_ = button->onClick.Subscribe([self] {
            if (self) self->OnRequestReward();
        });
    if (auto* text = coinsAmountText.Get()) text->text = std::to_string(rewardAmount);
}

void PopupErasedReward::OnRequestReward() {
    // A second press, or one during closing, must not start another flight and another closing
    // routine.
    if (requested_ || IsClosing()) return;
    requested_ = true;
    if (auto* button = requestSCButton.Get()) button->interactable = false;
    if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
        animation->PlayCurrencyEarningAnimation(rewardAmount, nullptr, nullptr);
    StartRoutine(CloseAfterFlight());
}

Engine::Routine PopupErasedReward::CloseAfterFlight() {
    // A fixed wait: the flight gets no callbacks, so its real end is not awaited.
    co_await Engine::WaitForSeconds(1.0f);
    ClosePopup();
}

}  // namespace Quintara::Erase

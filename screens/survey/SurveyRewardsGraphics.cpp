/*
 * Shows the coins of a survey reward and credits them through the popup's close actions. OnAwake
 * takes the amount and the caller's close action from the scene arguments, and Start puts the
 * amount into the label one frame later. The close button only closes the popup; the payment hangs
 * on OnPopupClosed.
 */
#include "screens/survey/SurveyRewardsGraphics.h"

#include <string>

#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyLib.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "screens/survey/SurveySceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Survey {

using ServiceLocator::GameServices;

void SurveyRewardsGraphics::OnAwake() {
    std::shared_ptr<SurveyRewardsSceneArgument> args;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        args = loader->GetSceneArguments<SurveyRewardsSceneArgument>(Constants::AssetBundleNames::PopupSurveyReward,
                                                                     Constants::SceneNames::PopupSurveyReward);
    // Without arguments the amount stays 0 and only the payment is registered as a close action.
    if (args) amount = args->Coins;
    Engine::Ref<SurveyRewardsGraphics> self(this);
    // The payment enters the list ahead of the caller's OnClose. The Ref is checked when the
    // action runs, in case the popup is gone by then.
    OnPopupClosed.push_back([self] {
        if (auto* popup = self.Get()) popup->RewardCoins();
    });
    if (args && args->OnClose) OnPopupClosed.push_back(args->OnClose);
    if (auto* close = closeButton.Get())
        closeClick_ = close->onClick.Subscribe([self] {
            if (auto* popup = self.Get()) popup->ClosePopup();
        });
}

void SurveyRewardsGraphics::Start() { StartRoutine(FormatNextFrame()); }

Engine::Routine SurveyRewardsGraphics::FormatNextFrame() {
    co_await Engine::NextFrame();
    if (auto* text = rewardText.Get()) {
        // Only the first {0} is replaced, and a text without one stays as it is. With 40 coins,
        // "{0} coins" becomes "40 coins".
        const auto at = text->text.find("{0}");
        if (at != std::string::npos) text->text.replace(at, 3, std::to_string(amount));
    }
}

void SurveyRewardsGraphics::RewardCoins() {
    Economy::SoftCurrencyLib::AwardSoftCurrency(amount, Economy::CreditsReasons::SurveyReward);
    // The coins are credited above whether or not an animation service is registered.
    if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
        animation->PlayCurrencyEarningAnimation(amount, nullptr, nullptr);
}

void SurveyRewardsGraphics::OnDestroy() {
    closeClick_ = {};
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Survey

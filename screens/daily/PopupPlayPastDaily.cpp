/*
 * Sells one past day's level, using the date and price taken from the scene arguments. OnAwake
 * reads them and connects the buttons, and Start fills in the texts. A click on buy goes through
 * DecidePurchase, then through the campaign's own purchase call, and ends in the level scene or
 * the shop. Without arguments the texts stay untouched and buying does nothing.
 */
#include "screens/daily/PopupPlayPastDaily.h"

#include <string>

#include "campaigns/daily/IDailyCampaignProgression.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "screens/daily/CalendarRules.h"
#include "screens/daily/PopupPlayPastDailySceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Daily {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

void PopupPlayPastDaily::OnAwake() {
    Engine::Ref<PopupPlayPastDaily> self(this);
    if (buyDailyButton)
        buyClick_ = buyDailyButton->onClick.Subscribe([self] {
            if (self) self->OnBuyDailyButtonClick();
        });
    if (becomeAVipButton)
        vipClick_ = becomeAVipButton->onClick.Subscribe([self] {
            if (self) self->OnBecomeAVipButtonClick();
        });
    if (closeButton)
        closeClick_ = closeButton->onClick.Subscribe([self] {
            if (self) self->ClosePopup();
        });
    // screenArgs is static and outlives the popup, so it is replaced here at each opening. If
    // there is no scene loader, the value from the previous opening remains.
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        screenArgs = loader->GetSceneArguments<PopupPlayPastDailySceneArguments>(AssetBundleNames::PopupPlayPastDaily,
                                                                                 SceneNames::PopupPlayPastDaily);
    if (screenArgs) dailyPrice = screenArgs->DailyPrice;
}

void PopupPlayPastDaily::Start() {
    if (!screenArgs) return;
    if (buyDailyAmountText) buyDailyAmountText->text = std::to_string(dailyPrice);
    UpdateHeaderText(screenArgs->LevelDate);
}

void PopupPlayPastDaily::OnDestroy() {
    vipClick_.Unsubscribe();
    closeClick_.Unsubscribe();
    buyClick_.Unsubscribe();
    // The override replaces the base version, so the base teardown has to be called explicitly.
    PopupBaseGraphics::OnDestroy();
}

void PopupPlayPastDaily::UpdateHeaderText(const KVKit::DateTime& date) {
    if (headerText) headerText->text = DailyLevel::DateTimeLocalization::GetFullDateLabel(date).value_or(std::string());
}

// With a price of 100, a balance of 100 buys, while 99 opens the shop. A price of 0 or less is
// logged as an error and the popup stays open.
void PopupPlayPastDaily::OnBuyDailyButtonClick() {
    if (!screenArgs) return;
    switch (CalendarRules::DecidePurchase(dailyPrice, Economy::SoftCurrencyLib::GetCurrentSoftCurrency())) {
        case CalendarRules::Purchase::Buy:
            OnLevelBought();
            break;
        case CalendarRules::Purchase::NotEnoughCurrency:
            OpenShop();
            break;
        case CalendarRules::Purchase::Refused:
            Engine::Debug::LogError("[PopupPlayPastDaily] Refused to sell a past daily level at the price " +
                                    std::to_string(dailyPrice));
            break;
    }
}

// The purchase comes before the scene change, so a failed purchase never opens the level.
void PopupPlayPastDaily::OnLevelBought() {
    auto daily = GameServices::GetService<Campaign::IDailyCampaignProgression>();
    if (!daily || !screenArgs) return;
    const auto result = daily->BuyDailyLevel(screenArgs->LevelDate, true);
    // A day bought earlier counts as success, and the player goes on to the level. Any other
    // result keeps the popup open, with the shop opened only when coins are short.
    if (result != Campaign::DailyLevelPurchase::Bought && result != Campaign::DailyLevelPurchase::AlreadyBought) {
        // The campaign checks the balance again at the moment of spending.
        if (result == Campaign::DailyLevelPurchase::NotEnoughCurrency) OpenShop();
        return;
    }
    // The scene change closes the popup.
    (void)daily->GoToLevelScene(screenArgs->LevelDate);
}

// The shop is loaded additively, so it opens without replacing the scenes already loaded, and no
// arguments are passed to it.
void PopupPlayPastDaily::OpenShop() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupShop, SceneNames::PopupShop, Engine::LoadSceneMode::Additive, nullptr);
}

void PopupPlayPastDaily::OnBecomeAVipButtonClick() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupVip, SceneNames::PopupVip, Engine::LoadSceneMode::Additive, nullptr);
}

}  // namespace Quintara::Daily

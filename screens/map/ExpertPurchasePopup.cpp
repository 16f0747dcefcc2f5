/*
 * Runs the purchase of the expert campaign from offer to thanks. Open loads the popup's scene with
 * the caller's callback in its arguments, and ShowOffer fills in the price and one of two
 * descriptions. A click on the purchase button tries to spend the coins: success goes on to
 * OnExpertPurchase, the success popup and OnSuccessPopupClosed, which fetches the arguments again
 * to find the callback. A shortage leads to the shop and leaves this popup open.
 */
#include "screens/map/ExpertPurchasePopup.h"

#include <string>

#include "campaigns/IExpertCampaignProgression.h"
#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Map {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void ExpertPurchasePopup::Open(std::function<void()> onSuccess) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("[ExpertPurchasePopup] No scene loader to open the popup");
        return;
    }
    // Stays null when there is no callback; OnSuccessPopupClosed therefore tests both the
    // arguments and the function in them.
    std::shared_ptr<ExpertPurchasePopupSceneArguments> args;
    if (onSuccess) {
        args = std::make_shared<ExpertPurchasePopupSceneArguments>();
        args->OnSuccess = std::move(onSuccess);
    }
    loader->LoadScene(AssetBundleNames::PopupExpertPurchase, SceneNames::PopupExpertPurchase,
                      Engine::LoadSceneMode::Additive, std::move(args));
}

void ExpertPurchasePopup::OnAwake() {
    expertCampaignProgression = GameServices::GetService<Campaign::IExpertCampaignProgression>();
    // The handlers keep a Ref and test it on each call instead of capturing this, so a click or a
    // later callback that arrives after the popup is gone does nothing.
    const Engine::Ref<ExpertPurchasePopup> self(this);
    if (purchaseButton)
        purchaseClick_ = purchaseButton->onClick.Subscribe([self] {
            if (self) self->OnPurchaseClick();
        });
    if (closeButton)
        closeClick_ = closeButton->onClick.Subscribe([self] {
            if (self) self->ClosePopup();
        });
}

void ExpertPurchasePopup::OnEnable() { ShowOffer(); }

void ExpertPurchasePopup::ShowOffer() {
    // Both descriptions are hidden first, because this runs from OnEnable and again from Start: a
    // second pass cannot leave both showing, and without a progression neither shows.
    Show(offerDescriptionEnoughStars, false);
    Show(offerDescriptionNotEnoughStars, false);
    if (!expertCampaignProgression) return;
    const auto& config = expertCampaignProgression->Config();
    if (auto* price = priceText.Get()) price->text = std::to_string(config.SoftCurrencyPriceToUnlock);
    if (config.CanUnlockWithStars) {
        Show(offerDescriptionEnoughStars, true);
        return;
    }
    Show(offerDescriptionNotEnoughStars, true);
    if (auto* text = offerDescriptionNotEnoughStarsText.Get()) {
        // Clearing comes first because of the repeated call: the threshold has to be the value for
        // {0}, not a second one behind an older value.
        text->ClearValues();
        text->InsertValue(std::to_string(config.StarsToUnlock));
    }
}

void ExpertPurchasePopup::OnPurchaseClick() {
    if (!expertCampaignProgression) return;
    const Engine::Ref<ExpertPurchasePopup> self(this);
    // The price is read from the configuration at the click, the same field ShowOffer displays.
    // Nothing is recorded here: the purchase is recorded only in the first callback, once the
    // coins are spent.
    Economy::SoftCurrencyLib::TryConsumeSoftCurrencyAndAct(
        expertCampaignProgression->Config().SoftCurrencyPriceToUnlock, Economy::CreditsReasons::ProductPurchase,
        [self] {
            if (self) self->OnExpertPurchase();
        },
        [self] {
            if (self) self->NotEnoughSC();
        });
}

void ExpertPurchasePopup::NotEnoughSC() { Shop::ShopPopupGraphics::OpenPopup(Shop::ShopPopupGraphics::NotEnoughSC); }

void ExpertPurchasePopup::OnExpertPurchase() {
    // Recorded once, as soon as it is paid: the credit, full access and the unlock event.
    if (expertCampaignProgression) expertCampaignProgression->OnFullAccessBought();
    const Engine::Ref<ExpertPurchasePopup> self(this);
    Popups::PopupPurchaseSuccessGraphics::OpenPopup(Popups::PurchaseFeedbackMessageEnum::Default, [self] {
        if (self) self->OnSuccessPopupClosed();
    });
}

void ExpertPurchasePopup::OnSuccessPopupClosed() {
    // Closing is started before the callback is looked up and queued, so this relies on
    // OnPopupClosed being run after this method has returned.
    ClosePopup();
    std::shared_ptr<ExpertPurchasePopupSceneArguments> args;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        args = loader->GetSceneArguments<ExpertPurchasePopupSceneArguments>(AssetBundleNames::PopupExpertPurchase,
                                                                            SceneNames::PopupExpertPurchase);
    // Once this popup has finished closing.
    if (args && args->OnSuccess) OnPopupClosed.push_back(args->OnSuccess);
}

}  // namespace Quintara::Map

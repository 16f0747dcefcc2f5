/*
 * Shows one package for sale and carries a purchase through to its level selection. Open passes
 * the package, its campaign and a close callback through the scene loader, and Start fetches them
 * again under the same bundle and scene names. A click on the buy button asks the campaign to buy;
 * success leads through the success popup to the package's levels, and too little currency leads
 * to the shop. Each callback holds a weak handle and does nothing once the popup is gone.
 */
#include "screens/buypack/UIBuyPackPopup.h"

#include <string>

#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/buypack/BuyPackPopupSceneArguments.h"
#include "screens/buypack/PackIconSprite.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::BuyPack {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

void UIBuyPackPopup::Open(std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider,
                          std::shared_ptr<Campaign::IMapCampaignProgression> campaignProgression,
                          std::function<void()> onClose) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    // Nothing opens in this case, so onClose is not run either.
    if (!loader) {
        Engine::Debug::LogError("[UIBuyPackPopup] No scene loader to open the popup");
        return;
    }
    // Additive loading keeps the scene below, such as the map, while the popup is open.
    loader->LoadScene(AssetBundleNames::PopupBuyPack, SceneNames::PopupBuyPack, Engine::LoadSceneMode::Additive,
                      BuyPackPopupSceneArguments::Create(std::move(packageResourcesProvider),
                                                         std::move(campaignProgression), std::move(onClose)));
}

void UIBuyPackPopup::Start() {
    Engine::Ref<UIBuyPackPopup> self(this);
    if (closeButton)
        closeClick_ = closeButton->onClick.Subscribe([self] {
            if (self) self->OnClickClose();
        });
    if (buyButton)
        buyClick_ = buyButton->onClick.Subscribe([self] {
            if (self) self->OnClickBuyPack();
        });
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        sceneArgs_ = loader->GetSceneArguments<BuyPackPopupSceneArguments>(AssetBundleNames::PopupBuyPack,
                                                                           SceneNames::PopupBuyPack);
    // Added to the popup's own list of close callbacks. An empty function is left out, because
    // calling it would throw.
    if (sceneArgs_ && sceneArgs_->OnClose) OnPopupClosed.push_back(sceneArgs_->OnClose);
    UpdateUI();
}

void UIBuyPackPopup::UpdateUI() {
    // Without a package the texts and the icon stay as the scene builder made them.
    if (!sceneArgs_ || !sceneArgs_->PackageResourcesProvider) return;
    const auto& package = *sceneArgs_->PackageResourcesProvider;
    const auto& config = package.PackageConfig();
    if (config) {
        if (packNameTextLocalize) packNameTextLocalize->SetKey(config->GetTitleLocaleKey());
        // The icon is replaced only when a sprite comes back, so the builder's lock stays
        // otherwise.
        if (packIcon)
            if (auto sprite = PackIconSprite(config->Icon.Sprite)) packIcon->sprite = sprite;
    }
    const int cost = package.Cost();
    // Without a price record the package is not for sale: no number, and the button is off.
    if (priceText) priceText->text = cost >= 0 ? std::to_string(cost) : "-";
    // A cost of 0 is a real price, shown as "0" with the button on. A cost of -1 shows "-" and
    // turns the button off, unless the package is already bought.
    if (buyButton) buyButton->interactable = cost >= 0 || package.PackProgressDao().Bought;
    if (packDescTextLocalize) {
        // Old values are cleared first, so a second update does not add another number behind the
        // first.
        packDescTextLocalize->ClearValues();
        // A package not loaded yet counts the levels its configuration lists.
        const size_t levels =
            package.IsPreloaded() || !config ? package.LevelConfigs().size() : config->LevelIds.size();
        packDescTextLocalize->InsertValue(std::to_string(levels));
    }
}

void UIBuyPackPopup::OnClickBuyPack() {
    if (!sceneArgs_ || !sceneArgs_->PackageResourcesProvider || !sceneArgs_->CampaignProgression) return;
    const auto& package = sceneArgs_->PackageResourcesProvider;
    // Read before the purchase, because afterwards the package counts as bought in either case.
    // OnBuyPack needs to know whether this click spent anything.
    const bool alreadyBought = package->PackProgressDao().Bought;
    if (!alreadyBought && package->Cost() < 0) {
        Engine::Debug::LogWarning("[UIBuyPackPopup] Package " + package->Id + " has no price: nothing to buy");
        return;
    }
    Engine::Ref<UIBuyPackPopup> self(this);
    // One of the two callbacks reports the outcome. For a package bought earlier, the first passes
    // false, so no coins are shown leaving.
    sceneArgs_->CampaignProgression->TryBuyPackage(
        package->Id,
        [self, alreadyBought] {
            if (self) self->OnBuyPack(!alreadyBought);
        },
        [self] {
            if (self) self->NotEnoughSC();
        });
}

void UIBuyPackPopup::NotEnoughSC() { Shop::ShopPopupGraphics::OpenPopup(Shop::ShopPopupGraphics::NotEnoughSC); }

void UIBuyPackPopup::OnBuyPack(bool spent) {
    const int cost = sceneArgs_->PackageResourcesProvider->Cost();
    // The coins fly only for a real payment: neither a package bought before nor a free one plays
    // the animation. Without an animation service the purchase still goes on.
    if (spent && cost > 0)
        if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
            animation->PlayCurrencyConsumingAnimation(cost, buyButton ? buyButton->gameObject() : nullptr, nullptr);
    Engine::Ref<UIBuyPackPopup> self(this);
    // The levels open only from this callback, so the player sees the success message first.
    Popups::PopupPurchaseSuccessGraphics::OpenPopup(Popups::PurchaseFeedbackMessageEnum::Default, [self] {
        if (self) self->CloseAndOpenPack();
    });
}

void UIBuyPackPopup::CloseAndOpenPack() {
    // Checked again, as this runs later, from the success popup's callback.
    if (!sceneArgs_ || !sceneArgs_->CampaignProgression) return;
    sceneArgs_->CampaignProgression->GoToLevelSelectScene(sceneArgs_->PackageResourcesProvider);
}

}  // namespace Quintara::BuyPack

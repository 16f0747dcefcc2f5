/*
 * Shows a pack offer and carries its purchases through to the map. The opener passes the offer
 * service and a close callback as scene arguments; `Start` fetches them, refreshes the service and
 * fills the labels, prices and icons from the current offer. A buy click goes to the service,
 * whose answer returns to `OnBuyPack` or `OnBuyPackBundle`. These open a failure popup, or mark
 * the packs as bought and open a success popup that holds the step to the map.
 */
#include "screens/vip/UIPackVipOfferPopup.h"

#include <string>
#include <vector>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/MapSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "economy/shop/KVProductExtension.h"
#include "economy/store/KVProduct.h"
#include "economy/vip/IPackVipOfferService.h"
#include "economy/vip/PackVipOffer.h"
#include "economy/vip/PackVipOfferPopupSceneArguments.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/buypack/PackIconSprite.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/vip/VipPopupGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Vip {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

namespace {
// The service saved the packages' rows as bought; the classic campaign's models of them learn it
// too, so that the map opened next shows them bought.
void MarkBoughtInCampaign(const std::vector<std::string>& packageIds) {
    auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
    if (!classic) return;
    // An id the classic campaign has no provider for is skipped, and the others are still marked.
    for (const auto& id : packageIds)
        if (auto package = classic->GetPackageResourcesProvider(id)) package->PackProgressDao().Bought = true;
}

void OpenClassicMap(std::shared_ptr<Campaign::MapSceneArguments> args) {
    if (auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>())
        classic->GoToCampaignScene(std::move(args));
}
}  // namespace

// Without a scene loader nothing opens, and `onClose` is not called either.
void UIPackVipOfferPopup::Open(std::shared_ptr<Economy::Vip::IPackVipOfferService> service,
                               std::function<void()> onClose) {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(
            AssetBundleNames::PopupPackVipOffer, SceneNames::PopupPackVipOffer, Engine::LoadSceneMode::Additive,
            Economy::Vip::PackVipOfferPopupSceneArguments::Create(std::move(service), std::move(onClose)));
}

void UIPackVipOfferPopup::Start() {
    Engine::Ref<UIPackVipOfferPopup> self(this);
    // Connects a button to a method. A button that the scene leaves out is skipped, and the
    // captured reference makes a click do nothing once the popup is gone.
    auto bind = [&](const Engine::Ref<Engine::Button>& button, void (UIPackVipOfferPopup::*action)()) {
        if (button)
            clicks_.push_back(button->onClick.Subscribe([self, action] {
                if (self) (self.Get()->*action)();
            }));
    };
    bind(CloseButton, &UIPackVipOfferPopup::OnClickClose);
    bind(BuyMainPackButton, &UIPackVipOfferPopup::OnClickBuyMainPack);
    bind(BuyPackBundleButton, &UIPackVipOfferPopup::OnClickBuyPackBundle);
    bind(BecomeVipButton, &UIPackVipOfferPopup::OnClickBecomeVip);
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        sceneArgs = loader->GetSceneArguments<Economy::Vip::PackVipOfferPopupSceneArguments>(
            AssetBundleNames::PopupPackVipOffer, SceneNames::PopupPackVipOffer);
    if (sceneArgs && sceneArgs->PackVipOfferService) {
        // Refreshed before `UpdateUI` reads the offer, so that what is drawn reflects the
        // service's present state.
        sceneArgs->PackVipOfferService->Update();
        if (sceneArgs->OnClose) OnPopupClosed.push_back(sceneArgs->OnClose);
    }
    UpdateUI();
}

// Can be called again at any time: inserted values are cleared and the icons rebuilt. Without a
// service or an offer it returns early and leaves the popup as it is.
void UIPackVipOfferPopup::UpdateUI() {
    if (!sceneArgs || !sceneArgs->PackVipOfferService) return;
    const auto offer = sceneArgs->PackVipOfferService->CurrentPackVipOffer();
    if (!offer) return;
    const auto pack = offer->MainPackConfig();
    if (pack) {
        if (MainPackTitle) MainPackTitle->SetKey(pack->GetTitleLocaleKey());
        if (MainPackLevels) {
            // Old values are dropped first, as another call would otherwise add a second number to
            // the same text.
            MainPackLevels->ClearValues();
            MainPackLevels->InsertValue(std::to_string(pack->LevelIds.size()));
        }
        if (MainPackIcon)
            if (auto sprite = BuyPack::PackIconSprite(pack->Icon.Sprite)) MainPackIcon->sprite = sprite;
    }
    // A product that is none is never priced: its label stays empty and its button is off.
    const auto mainProduct = offer->MainPackProduct();
    if (MainPackPrice)
        MainPackPrice->text = mainProduct ? Economy::KVProductExtension::LocalizationPrice(*mainProduct) : "";
    if (BuyMainPackButton) BuyMainPackButton->interactable = mainProduct != nullptr;
    if (PackBundleLevels && offer->Bundle) {
        PackBundleLevels->ClearValues();
        PackBundleLevels->InsertValue(std::to_string(offer->Bundle->LevelCount()));
    }
    const auto bundleProduct = offer->BundlePackProduct();
    if (BundlePackPrice)
        BundlePackPrice->text = bundleProduct ? Economy::KVProductExtension::LocalizationPrice(*bundleProduct) : "";
    if (BuyPackBundleButton) BuyPackBundleButton->interactable = bundleProduct != nullptr;

    // Icons from an earlier call are destroyed before the early return below, so an offer without
    // a bundle does not keep the old ones.
    for (auto& icon : bundleIcons_)
        if (icon) Engine::Destroy(icon->gameObject());
    bundleIcons_.clear();
    auto* templateImage = BundleIconTemplate.Get();
    if (!templateImage || !offer->Bundle) return;
    // The template only lends its place, size, colour and sprite; the copies are made as its
    // siblings and are the ones seen.
    templateImage->gameObject()->SetActive(false);
    auto* parent = templateImage->gameObject()->parent();
    const auto& packs = offer->Bundle->PacksInBundle;
    const float width = templateImage->gameObject()->rectTransform.sizeDelta.x;
    for (size_t i = 0; i < packs.size(); ++i) {
        auto* copy = Engine::GameObject::Create("BundleIcon" + std::to_string(i), parent);
        copy->rectTransform = templateImage->gameObject()->rectTransform;
        // Spreads the icons evenly around the template's place, 1.15 widths apart. With a width of
        // 100, three packs sit at -115, 0 and 115, and two at -57.5 and 57.5. An empty bundle
        // never gets here, so the size minus one cannot wrap below zero.
        copy->rectTransform.anchoredPosition.x +=
            (static_cast<float>(i) - static_cast<float>(packs.size() - 1) / 2) * width * 1.15f;
        auto* image = copy->AddComponent<Engine::Image>();
        image->color = templateImage->color;
        image->preserveAspect = true;
        // The template's sprite is the fallback, kept when the pack entry is null or no icon is
        // found for it.
        image->sprite = templateImage->sprite;
        if (packs[i])
            if (auto sprite = BuyPack::PackIconSprite(packs[i]->Icon.Sprite)) image->sprite = sprite;
        bundleIcons_.emplace_back(image);
    }
}

void UIPackVipOfferPopup::OnClickBuyMainPack() {
    if (!sceneArgs || !sceneArgs->PackVipOfferService) return;
    // The local copy keeps the service alive to the end of the method, whatever happens to the
    // scene arguments meanwhile.
    auto service = sceneArgs->PackVipOfferService;
    service->Update();
    if (!service->HasOffer()) ClosePopup();
    // The answer may come after the popup has been destroyed; the reference is then empty and the
    // result is not handled here.
    Engine::Ref<UIPackVipOfferPopup> self(this);
    service->BuyMainPack(
        [self](bool succeeded, std::shared_ptr<const Content::PackageConfig> pack, Economy::IAPFailureReason) {
            if (self) self->OnBuyPack(succeeded, pack);
        });
}

void UIPackVipOfferPopup::OnClickBuyPackBundle() {
    if (!sceneArgs || !sceneArgs->PackVipOfferService) return;
    auto service = sceneArgs->PackVipOfferService;
    service->Update();
    if (!service->HasOffer()) ClosePopup();
    // Held weakly for the same reason as in `OnClickBuyMainPack`: the store's answer can outlast
    // the popup.
    Engine::Ref<UIPackVipOfferPopup> self(this);
    service->BuyPackBundle(
        [self](bool succeeded, std::shared_ptr<const Economy::Vip::PackVipBundle> bundle, Economy::IAPFailureReason) {
            if (self) self->OnBuyPackBundle(succeeded, bundle);
        });
}

void UIPackVipOfferPopup::OnClickBecomeVip() {
    ClosePopup();
    VipPopupGraphics::OpenPopup();
}

// A failed purchase opens the failure popup, while a success without a pack ends silently, as
// there is nothing to mark or open.
void UIPackVipOfferPopup::OnBuyPack(bool succeeded, const std::shared_ptr<const Content::PackageConfig>& packConfig) {
    if (!succeeded || !packConfig) {
        if (!succeeded) Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
        return;
    }
    // Copied because the success popup runs its callback later, when neither this popup nor the
    // config can be counted on. The callback therefore captures only the id.
    const std::string id = packConfig->Id;
    MarkBoughtInCampaign({id});
    Popups::PopupPurchaseSuccessGraphics::OpenPopup(Popups::PopupPurchaseSuccessSceneArguments::Create(
        Popups::PurchaseFeedbackMessageEnum::PackVipOffer,
        [id] { OpenClassicMap(Campaign::MapSceneArguments::Create(id)); },
        {std::to_string(packConfig->LevelIds.size())}));
}

// Works like `OnBuyPack` for several packs: all their ids are marked, the map is opened with the
// whole list, and the message gets the bundle's total level count.
void UIPackVipOfferPopup::OnBuyPackBundle(bool succeeded,
                                          const std::shared_ptr<const Economy::Vip::PackVipBundle>& bundle) {
    if (!succeeded || !bundle) {
        if (!succeeded) Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
        return;
    }
    // The list is captured by value below, so the later step to the map does not depend on the
    // bundle still existing.
    const auto ids = bundle->PackIds();
    MarkBoughtInCampaign(ids);
    Popups::PopupPurchaseSuccessGraphics::OpenPopup(Popups::PopupPurchaseSuccessSceneArguments::Create(
        Popups::PurchaseFeedbackMessageEnum::PackVipOffer,
        [ids] { OpenClassicMap(Campaign::MapSceneArguments::Create(ids)); }, {std::to_string(bundle->LevelCount())}));
}

}  // namespace Quintara::Vip

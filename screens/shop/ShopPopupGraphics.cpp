/*
 * Fills the shop popup from the remote configuration, the shop facade's prices and the VIP
 * service, and runs its purchases. OnAwake sets the cells, wires the clicks and arranges what is
 * shown; a later VIP signal runs SetVipObjects again. A click on a product shows the loading
 * locker and starts the purchase, whose callback hides the locker and leads to the success or the
 * failure popup. That answer can come after the popup is gone, so the purchase callbacks hold an
 * Engine::Ref and test it before they use the popup.
 */
#include "screens/shop/ShopPopupGraphics.h"

#include "analytics/QuintaraAmplitudeAnalytics.h"
#include "economy/ShopPopupOpener.h"
#include "economy/ads/InterstitialAdController.h"
#include "economy/shop/MarketingPurchase.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/shop/ShopProductIds.h"
#include "engine/core/Debug.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "presentation/views/LoadingLocker.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/shop/PopShopDailySceneArguments.h"
#include "screens/shop/ScProductRemoteConfig.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/VipStatusChangedSignal.h"

namespace Quintara::Shop {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using Economy::ShopProductIds;
using ServiceLocator::GameServices;

namespace {

// Goes down one child name at a time. A null start or a missing step gives null, so callers can
// chain lookups: with no ContentPackArea, the searches for the tag and the amount under it just
// find nothing.
Engine::GameObject* Find(Engine::GameObject* object, std::initializer_list<const char*> path) {
    for (const char* name : path) {
        if (!object) return nullptr;
        object = object->FindChild(name);
    }
    return object;
}

Engine::Text* TextAt(Engine::GameObject* object, std::initializer_list<const char*> path) {
    auto* found = Find(object, path);
    return found ? found->GetComponent<Engine::Text>() : nullptr;
}

void LogNotFound(const std::string& productId) { Engine::Debug::LogError("ProductID = " + productId + " not found."); }

}  // namespace

void ShopPopupGraphics::OpenPopup(const std::string& shopOpenReason) {
    Economy::ShopPopupOpener::OpenPopup(shopOpenReason);
}

bool ShopPopupGraphics::isVip() {
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    return vip && vip->IsVip();
}

void ShopPopupGraphics::OnAwake() {
    SetNoAdsProduct();
    SetAllSCProducts();
    // Comes after the packs and the no-ads cell because it ends in Arrange, which reads which
    // cells are active.
    SetVipObjects();
    if (closeButton) closeClicked_ = closeButton->onClick.Subscribe([this] { ClosePopup(); });
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        vipChanged_ = dispatcher->AddScopedListener<GameSignals::VipStatusChangedSignal>(
            [this](const GameSignals::VipStatusChangedSignal*) { SetVipObjects(); });
    // The arguments are there only if the opener passed them. An empty OnClose is kept out of the
    // list, since calling an empty std::function throws.
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        if (auto args = loader->GetSceneArguments<PopShopDailySceneArguments>(AssetBundleNames::PopupShop,
                                                                              SceneNames::PopupShop);
            args && args->OnClose)
            OnPopupClosed.push_back(args->OnClose);
    Arrange();
}

// The click and signal handlers capture a bare `this`, so their subscriptions are let go here,
// before the base does its own part.
void ShopPopupGraphics::OnDestroy() {
    vipChanged_.Unsubscribe();
    closeClicked_.Unsubscribe();
    vipClicked_.Unsubscribe();
    cellClicks_.clear();
    PopupBaseGraphics::OnDestroy();
}

// Goes by each cell's own active flag, not by its parents', so a cell counts the same whether or
// not its row is switched on. A cell the scene did not supply counts as hidden.
bool ShopPopupGraphics::IsEmpty() const {
    auto shown = [](const Engine::Ref<Engine::GameObject>& cell) { return cell && cell->activeSelf(); };
    return !shown(scProduct1Cell) && !shown(scProduct2Cell) && !shown(scProduct3Cell) && !shown(scProduct4Cell) &&
           !shown(removeAdsCell) && !shown(vipHolder);
}

// To be called after a cell or the VIP entry is shown or hidden: both steps read the active flags
// afresh and keep nothing from the last call.
void ShopPopupGraphics::Arrange() {
    if (emptyState) emptyState->SetActive(IsEmpty());
    if (arrange) arrange(*this);
}

void ShopPopupGraphics::SetNoAdsProduct() {
    if (!removeAdsCell) return;
    // Nothing is left to sell here, so the cell goes without a log entry; a missing price below is
    // logged as an error.
    if (Economy::Ads::InterstitialAdController::RemovedInterstitials()) {
        removeAdsCell->SetActive(false);
        return;
    }
    const auto price = Economy::QuintaraShop::GetProductPrice(ShopProductIds::NoAds);
    if (!price) {
        LogNotFound(ShopProductIds::NoAds);
        removeAdsCell->SetActive(false);
        return;
    }
    removeAdsCell->SetActive(true);
    if (auto* button = Find(removeAdsCell.Get(), {"RemoveAdsPriceButton"})) {
        if (auto* b = button->GetComponent<Engine::Button>())
            cellClicks_.push_back(b->onClick.Subscribe([this] { OnProductClick(ShopProductIds::NoAds); }));
        if (auto* text = TextAt(button, {"ButtonText"})) text->text = *price;
    }
}

// The configuration has to be read before the cells are set: SetSCProduct checks AvailablePacks
// and GetProductTag reads ShopTags. Without the service or a stored value a default configuration
// stands in.
void ShopPopupGraphics::SetAllSCProducts() {
    auto remote = GameServices::GetService<KVKit::IRemoteConfig>();
    shopRemoteConfig = remote ? remote->GetValue<Economy::ShopRemoteConfig>(Economy::ShopRemoteConfig::KEY)
                                    .value_or(Economy::ShopRemoteConfig{})
                              : Economy::ShopRemoteConfig{};
    offeredPacks_.clear();
    SetSCProduct(scProduct1Cell, ShopProductIds::ScProduct1);
    SetSCProduct(scProduct2Cell, ShopProductIds::ScProduct2);
    SetSCProduct(scProduct3Cell, ShopProductIds::ScProduct3);
    SetSCProduct(scProduct4Cell, ShopProductIds::ScProduct4);
}

// The best deal is tested first, so a pack named in both tags gets that key. An empty result means
// no tag, which is also the outcome when the scene left the matching key empty.
std::string ShopPopupGraphics::GetProductTag(const std::string& productId) const {
    if (productId == shopRemoteConfig.ShopTags.BestDealProductId) return bestDealLocaleKey;
    if (productId == shopRemoteConfig.ShopTags.MostPopularProductId) return mostPopularLocaleKey;
    return {};
}

std::optional<ShopPopupGraphics::SCProductInfo> ShopPopupGraphics::GetSCProductInfo(
    const std::string& productId) const {
    const auto product = Economy::QuintaraShop::GetProductPrice(productId);
    ScProductRemoteConfig amounts;
    // Without the service or a value under this id both amounts stay 0. That alone does not refuse
    // the pack; only a missing price does.
    if (auto remote = GameServices::GetService<KVKit::IRemoteConfig>())
        amounts = remote->GetValue<ScProductRemoteConfig>(productId).value_or(ScProductRemoteConfig{});
    SCProductInfo info;
    // With a reward of 500 and a bonus of 100, a VIP player is offered 600 coins and any other
    // player 500.
    info.scReward = amounts.SoftCurrencyReward + (isVip() ? amounts.SoftCurrencyRewardVipBonus : 0);
    info.tagLocaleKey = GetProductTag(productId);
    info.hasTag = !info.tagLocaleKey.empty();
    // An absent shop, or one that does not know the pack, is the same answer: not found.
    if (!product) {
        LogNotFound(productId);
        return std::nullopt;
    }
    info.priceText = *product;
    info.productId = productId;
    return info;
}

void ShopPopupGraphics::SetSCProduct(const Engine::Ref<Engine::GameObject>& cell, const std::string& productId) {
    if (!cell) return;
    const auto& packs = shopRemoteConfig.AvailablePacks;
    // A pack the configuration leaves out is hidden quietly, before its price is asked for, so it
    // is not logged as not found.
    if (std::find(packs.begin(), packs.end(), productId) == packs.end()) {
        cell->SetActive(false);
        return;
    }
    const auto info = GetSCProductInfo(productId);
    if (!info) {
        cell->SetActive(false);
        return;
    }
    cell->SetActive(true);
    // Added only once the cell is sure to be shown, which keeps the list equal to the visible
    // packs and in cell order.
    offeredPacks_.push_back(*info);
    Engine::GameObject* content = Find(cell.Get(), {"ContentPackArea"});
    if (auto* tag = Find(content, {"TagArea", "Tag"})) {
        tag->SetActive(info->hasTag);
        if (auto* localize = Find(tag, {"TagText"}))
            if (auto* label = localize->GetComponent<OstrelLocalization::UI::TextLocalize>())
                label->SetKey(info->tagLocaleKey);
    }
    auto* amount = TextAt(content, {"PriceLabelArea", "SCPackText", "SCPackValueText"});
    if (amount) amount->text = std::to_string(info->scReward);
    if (auto* button = Find(cell.Get(), {"ButtonArea", "SCPackPriceButton"})) {
        // The handler keeps its own copy of the pack, as `info` ends with this method. The
        // purchase is then asked for the same amount the cell shows.
        if (auto* b = button->GetComponent<Engine::Button>())
            cellClicks_.push_back(b->onClick.Subscribe([this, pack = *info] { OnSCProductClick(pack); }));
        if (auto* text = TextAt(button, {"ButtonText"})) text->text = info->priceText;
    }
    const bool vip = isVip();
    if (auto* backdrop = Find(content, {"PriceLabelArea", "VIPExclusiveBG"})) backdrop->SetActive(vip);
    if (vip && amount) amount->color = vipTextColor;
}

void ShopPopupGraphics::SetVipObjects() {
    const bool vip = isVip();
    if (vipHolder) vipHolder->SetActive(!vip);
    if (vipButton) {
        // This method runs again at each VIP signal. Dropping the earlier subscription first
        // leaves one handler, so a click opens the VIP popup once.
        vipClicked_.Unsubscribe();
        vipClicked_ = vipButton->onClick.Subscribe([this] { OnVipClick(); });
    }
    // The description is typed only while the entry is offered and the popup is active in the
    // hierarchy. The running routine is stopped first because typing_ has room for one handle.
    if (!vip && gameObject()->activeInHierarchy()) {
        StopRoutine(typing_);
        typing_ = StartRoutine(TypeVipDescription());
    }
    Arrange();
}

Engine::Routine ShopPopupGraphics::TypeVipDescription() {
    // All labels are blanked before the first is typed; otherwise the later ones would stand there
    // in full while they wait their turn.
    for (auto& label : vipDescriptionText)
        if (label) label->maxVisibleCharacters = 0;
    for (auto& label : vipDescriptionText) {
        if (!label) continue;
        // Each label is revealed on its own while the next one waits for its delay.
        StartRoutine([](Engine::Ref<Engine::Text> text, float speed) -> Engine::Routine {
            // The lambda captures nothing and takes the label and speed by value, so both live in
            // the coroutine's own frame after the lambda object is gone.
            const int length = text ? static_cast<int>(text->CharacterCount()) : 0;
            // Counts from 0 up to and including the length: 20 characters make 21 steps, about
            // 0.63 seconds at the default 0.03. The label is tested again after each wait, as it
            // may have been destroyed meanwhile.
            for (int shown = 0; text && shown <= length; ++shown) {
                text->maxVisibleCharacters = shown;
                co_await Engine::WaitForSeconds(speed);
            }
            if (text) text->maxVisibleCharacters = -1;
        }(label, animationSpeed));
        // With the default 0.4 seconds the next label starts while a longer one is still being
        // typed. A null label is skipped without a wait.
        co_await Engine::WaitForSeconds(animationDelay);
    }
}

void ShopPopupGraphics::OnVipClick() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupVip, SceneNames::PopupVip, Engine::LoadSceneMode::Additive, nullptr);
}

void ShopPopupGraphics::OnSCProductClick(const SCProductInfo& info) {
    UI::LoadingLocker::Show(true, PurchaseTimeOut);
    Engine::Ref<ShopPopupGraphics> self(this);
    Economy::QuintaraShop::BuySoftCurrencyPackWithIAP(
        info.productId, info.scReward, [self, info](const Economy::QuintaraShop::PurchaseResult& result) {
            // Comes before the test of `self`, so the overlay goes away even if the shop was
            // closed while the store was answering.
            UI::LoadingLocker::Hide();
            // What the delivery paid is what the thanks and the coin flight show.
            auto paid = info;
            // If 600 coins were offered and 500 granted, 500 are shown. A granted amount of 0
            // keeps the offered figure.
            if (result.SoftCurrencyGranted > 0) paid.scReward = result.SoftCurrencyGranted;
            if (self) self->OnScTransactionFinished(result.Succeeded, result.Error, paid);
            // Needs only the product id, so a successful pack purchase is recorded even when the
            // popup no longer exists.
            if (result.Succeeded) Economy::MarketingPurchase::Record(info.productId);
        });
}

void ShopPopupGraphics::OnScTransactionFinished(bool success, const std::string&, const SCProductInfo& info) {
    if (!success) {
        ShowFailurePopup();
        return;
    }
    // The facade paid the pack's coins with the store's delivery ("Product Purchase").
    auto args = scPurchaseSuccessSceneArguments ? scPurchaseSuccessSceneArguments
                                                : Popups::PopupPurchaseSuccessSceneArguments::Create(
                                                      Popups::PurchaseFeedbackMessageEnum::SoftCurrencyPack, nullptr);
    // The scene's arguments object is used again for each pack purchase, so the amount is written
    // anew each time; otherwise the last purchase's figure would show.
    args->Arguments = {std::to_string(info.scReward)};
    Engine::Ref<ShopPopupGraphics> self(this);
    // The reward is captured by value because `info` is a reference that need not last until the
    // player closes the success popup.
    ShowSuccessPopup(args, [self, reward = info.scReward] {
        if (self) self->PlayPurchaseCloseAnimation(reward);
    });
}

void ShopPopupGraphics::OnProductClick(const std::string& productId) {
    UI::LoadingLocker::Show(true, PurchaseTimeOut);
    Engine::Ref<ShopPopupGraphics> self(this);
    Economy::QuintaraShop::BuyWithIAP(
        productId, [self, productId](const Economy::QuintaraShop::PurchaseResult& result) {
            // OnNoAdsTransactionFinished hides the locker itself. With the popup gone nobody else
            // would, and the overlay would stay until its 20 second timeout.
            if (self)
                self->OnNoAdsTransactionFinished(result.Succeeded, productId, result.Error);
            else
                UI::LoadingLocker::Hide();
        });
}

void ShopPopupGraphics::OnNoAdsTransactionFinished(bool succeeded, const std::string& productId, const std::string&) {
    UI::LoadingLocker::Hide();
    if (!succeeded) {
        ShowFailurePopup();
        return;
    }
    Economy::MarketingPurchase::Record(productId);
    auto args = noAdsPurchaseSuccessSceneArguments ? noAdsPurchaseSuccessSceneArguments
                                                   : Popups::PopupPurchaseSuccessSceneArguments::Create(
                                                         Popups::PurchaseFeedbackMessageEnum::NoAds, nullptr);
    // No coins were bought, so closing the success popup only closes the shop, with no coin
    // flight.
    Engine::Ref<ShopPopupGraphics> self(this);
    ShowSuccessPopup(args, [self] {
        if (self) self->ClosePopup();
    });
}

void ShopPopupGraphics::ShowSuccessPopup(std::shared_ptr<Popups::PopupPurchaseSuccessSceneArguments> sceneArguments,
                                         std::function<void()> onClose) {
    // Without arguments no popup opens and `onClose` is dropped, not run.
    if (!sceneArguments) return;
    // Replaces the callback left by an earlier purchase, since the arguments object is shared and
    // reused.
    sceneArguments->OnClose = std::move(onClose);
    Popups::PopupPurchaseSuccessGraphics::OpenPopup(std::move(sceneArguments));
}

void ShopPopupGraphics::ShowFailurePopup() {
    Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
}

void ShopPopupGraphics::PlayPurchaseCloseAnimation(int softCurrencyReward) {
    // Nothing after this call reads a member, and the reward is a plain value, so the coin flight
    // does not depend on what closing does to the popup. Without an animation service the shop
    // just closes.
    ClosePopup();
    if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
        animation->PlayCurrencyEarningAnimation(softCurrencyReward, nullptr, nullptr);
}

}  // namespace Quintara::Shop

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/shop/ShopRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Popups {
class PopupPurchaseSuccessSceneArguments;
}

namespace Quintara::Shop {

// The shop popup: the soft-currency packs the remote configuration offers, each with the amount
// it pays (its VIP bonus included for a VIP player), its tag and its store price, the removal of
// ads, and the VIP entry for a player who is not VIP. Products come from the game's shop facade:
// a pack or the no-ads product the facade does not know is logged as not found and its cell
// hidden; with nothing to offer the popup says so (this edition has no store, so it always does).
// A purchase shows the loading locker until the store answers; a bought pack's coins are paid by
// the facade with the store's delivery, and when the success popup closes the shop closes and the
// coins fly to the counter.
class ShopPopupGraphics : public Popups::PopupBaseGraphics {
public:
    static constexpr const char* NotEnoughSC = "NotEnoughSC";
    static constexpr const char* ShopButtonClicked = "ShopButtonClicked";
    static constexpr float PurchaseTimeOut = 20.0f;

    // One offered pack.
    struct SCProductInfo {
        int scReward = 0;  // whole coins
        std::string priceText;
        bool hasTag = false;
        std::string tagLocaleKey;
        std::string productId;  // the facade's product
    };

    // Loads the shop additively, without arguments, and sends "shopping_opened" with the reason.
    static void OpenPopup(const std::string& shopOpenReason);
    // The VIP service's answer; false without one.
    static bool isVip();

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> scProduct1Cell, scProduct2Cell, scProduct3Cell, scProduct4Cell;
    Engine::Ref<Engine::GameObject> removeAdsCell;
    std::shared_ptr<Popups::PopupPurchaseSuccessSceneArguments> scPurchaseSuccessSceneArguments;
    std::shared_ptr<Popups::PopupPurchaseSuccessSceneArguments> noAdsPurchaseSuccessSceneArguments;
    Engine::Ref<Engine::Button> vipButton;
    Engine::Ref<Engine::GameObject> vipHolder;
    Engine::Color vipTextColor = Engine::Color::black();
    Engine::Ref<Engine::Button> closeButton;
    std::string bestDealLocaleKey, mostPopularLocaleKey;
    std::vector<Engine::Ref<Engine::Text>> vipDescriptionText;
    float animationSpeed = 0.03f;
    float animationDelay = 0.4f;
    // Shown while no pack, no no-ads cell and no VIP entry is.
    Engine::Ref<Engine::GameObject> emptyState;
    // Deals the shown packs into their rows again after the shown parts changed (the card's column
    // lays out the rest); set by the scene.
    std::function<void(ShopPopupGraphics&)> arrange;

    const Economy::ShopRemoteConfig& RemoteConfig() const { return shopRemoteConfig; }
    // The packs shown, in cell order.
    const std::vector<SCProductInfo>& OfferedPacks() const { return offeredPacks_; }
    bool IsEmpty() const;

    void OnSCProductClick(const SCProductInfo& scProductInfo);
    void OnProductClick(const std::string& productId);
    void OnVipClick();
    void OnScTransactionFinished(bool success, const std::string& reason, const SCProductInfo& productInfo);
    void OnNoAdsTransactionFinished(bool succeeded, const std::string& productId, const std::string& failureReason);
    void ShowSuccessPopup(std::shared_ptr<Popups::PopupPurchaseSuccessSceneArguments> sceneArguments,
                          std::function<void()> onClose);
    void ShowFailurePopup();
    void PlayPurchaseCloseAnimation(int softCurrencyReward);

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    void SetNoAdsProduct();
    void SetAllSCProducts();
    void SetSCProduct(const Engine::Ref<Engine::GameObject>& cell, const std::string& productId);
    std::optional<SCProductInfo> GetSCProductInfo(const std::string& productId) const;
    std::string GetProductTag(const std::string& productId) const;
    void SetVipObjects();
    Engine::Routine TypeVipDescription();
    void Arrange();

    Economy::ShopRemoteConfig shopRemoteConfig;
    std::vector<SCProductInfo> offeredPacks_;
    std::vector<Engine::Subscription> cellClicks_;
    Engine::Subscription closeClicked_, vipClicked_, vipChanged_;
    Engine::RoutineHandle typing_;
};

}  // namespace Quintara::Shop

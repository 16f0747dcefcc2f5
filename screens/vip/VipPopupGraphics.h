#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "framework/ui/KVBackKeyManager.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace Quintara::Economy {
class KVProduct;
class ProductSubscription;
}  // namespace Quintara::Economy

namespace Quintara::Popups {
class PopupPurchaseSuccessSceneArguments;
}

namespace Quintara::Economy::Vip {
class IVipService;
}

namespace Quintara::Vip {

// The VIP purchase popup, its own additive scene: the subscription the VIP service offers and the
// lifetime product with their store prices, the privacy and terms links and typewriter texts. A
// product that is none shows "not available" and its button buys nothing.
class VipPopupGraphics : public Engine::Behaviour {
public:
    static constexpr float LoadingTimeOut = 20;
    static constexpr const char* UnavailableLocaleKey = "PopupVipUnavailableLocaleKey";

    Engine::Ref<Engine::Button> subscriptionButton, lifetimeOfferButton, returnButton, privacyPolicyButton,
        termsServiceButton;
    Engine::Ref<Engine::Text> subscriptionPriceText, lifetimePriceText;
    std::vector<Engine::Ref<Engine::Text>> animatedTexts;
    float textAnimationSpeed = 0.1f;
    Engine::Ref<Engine::GameObject> iosTerms, androidTerms;
    std::shared_ptr<Popups::PopupPurchaseSuccessSceneArguments> lifetimePurchaseSuccessSceneArguments;
    std::shared_ptr<Popups::PopupPurchaseSuccessSceneArguments> subscriptionPurchaseSuccessSceneArguments;
    std::shared_ptr<Economy::Vip::IVipService> vipService;
    std::shared_ptr<const Economy::ProductSubscription> subscriptionProduct;
    std::shared_ptr<const Economy::KVProduct> lifetimeProduct;

    // Where the privacy policy and the terms of service open; none: the links do nothing.
    static void SetLegalPages(std::function<void()> privacyPolicy, std::function<void()> termsOfService);

    static void OpenPopup();
    void ClosePopup();
    void OnSubscriptionProductClicked();
    void OnLifetimeProductClicked();
    void ShowSuccessPopup(const std::shared_ptr<Popups::PopupPurchaseSuccessSceneArguments>& sceneArguments);
    void ShowFailurePopup();
    void OnSuccessPopupClosed();
    // Whether the product set-up has run (it waits for the end of the first frame).
    bool IsSetUp() const { return setUp_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine SetUpProducts();
    void SetUpSubscription();
    void SetUpLifetime();
    void OnSubscriptionProductPurchased(bool success);
    void OnLifetimeProductPurchased(bool succeeded);

    std::vector<Engine::Subscription> clicks_;
    KVKit::KVBackKeyManager::Handle backKey_ = 0;
    bool setUp_ = false;
    bool closed_ = false;
};

}  // namespace Quintara::Vip

#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "startup/scenes/SceneArguments.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace Quintara::Economy {
class ProductSubscription;
}

namespace Quintara::Popups {
class PopupPurchaseSuccessSceneArguments;
}

namespace Quintara::Vip {

// What a themed VIP offer popup is opened with: what runs once it has closed.
class VipOfferPopupSceneArgs : public SceneManagement::SceneArguments {
public:
    std::function<void()> BackCallback;
};

// A themed VIP offer popup, one scene per theme: a typewriter description, the trial button while
// the player still has a trial, and the button to the VIP purchase popup.
class VipOfferPopupGraphics : public Popups::PopupBaseGraphics {
public:
    enum class VipOfferType {
        UnlockAllPacks = 0,
        PlayOnAnyOrder = 1,
        GetDailyRewards = 2,
        ShowAllPerks = 3,
        UnlockAllDailies = 4
    };
    static constexpr float LoadingTimeOut = 20;

    Engine::Ref<Engine::Text> descriptionText;
    float descriptionTextAnimationSpeed = 0.03f;
    Engine::Ref<Engine::GameObject> bottomButtonsWithTrial, bottomButtonsWithoutTrial;
    std::shared_ptr<Popups::PopupPurchaseSuccessSceneArguments> subscriptionPurchaseSuccessSceneArguments;
    std::shared_ptr<const Economy::ProductSubscription> subscriptionProduct;
    // Bound by the layout: the trial button and the VIP buttons.
    Engine::Ref<Engine::Button> trialButton;
    std::vector<Engine::Ref<Engine::Button>> vipButtons;

    // The theme's bundle and scene; false for a theme without a popup.
    static bool SceneOf(VipOfferType type, std::string& bundle, std::string& scene);
    static void OpenPopup(VipOfferType vipOfferType, std::shared_ptr<VipOfferPopupSceneArgs> args);
    // Buys nothing without a trial product.
    void BuyTrial();
    void OpenVip();
    void ShowSuccessPopup();
    void ShowFailurePopup();
    void OnSuccessPopupClosed() { ClosePopup(); }

protected:
    void Start() override;

private:
    void OnSubscriptionProductPurchased(bool success);
    std::vector<Engine::Subscription> clicks_;
};

}  // namespace Quintara::Vip

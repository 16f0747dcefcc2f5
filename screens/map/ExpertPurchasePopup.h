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

namespace OstrelLocalization::UI {
class TextLocalize;
}

namespace Quintara::Campaign {
class IExpertCampaignProgression;
}

namespace Quintara::Map {

// What the expert purchase popup is opened with: what runs once the campaign has been bought.
class ExpertPurchasePopupSceneArguments : public SceneManagement::SceneArguments {
public:
    std::function<void()> OnSuccess;
};

// The popup that unlocks the expert campaign for coins: its price, and either the stars that would
// unlock it too or that stars do not. Paying records the purchase with the expert campaign once,
// thanks the player, and when the thanks close, closes itself and runs the arguments' OnSuccess.
// Too few coins open the shop over it, nothing spent.
class ExpertPurchasePopup : public Popups::PopupBaseGraphics {
public:
    static constexpr const char* NotEnoughStarsLocaleKey = "PopupExpertPurchaseNotEnoughStarsLocaleKey";

    Engine::Ref<Engine::GameObject> offerDescriptionEnoughStars;
    Engine::Ref<Engine::GameObject> offerDescriptionNotEnoughStars;
    // A localized format with {0}: the stars that unlock the campaign.
    Engine::Ref<OstrelLocalization::UI::TextLocalize> offerDescriptionNotEnoughStarsText;
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<Engine::Button> purchaseButton;
    Engine::Ref<Engine::Button> closeButton;

    // Opens the popup additively; `onSuccess` runs after a purchase, once it has closed.
    static void Open(std::function<void()> onSuccess);

    void OnPurchaseClick();
    void NotEnoughSC();
    void OnExpertPurchase();
    void OnSuccessPopupClosed();

protected:
    void OnAwake() override;
    void OnEnable() override;
    // Again once every label of the scene has woken, so that the value given stays.
    void Start() override { ShowOffer(); }

private:
    void ShowOffer();

    std::shared_ptr<Campaign::IExpertCampaignProgression> expertCampaignProgression;
    Engine::Subscription purchaseClick_, closeClick_;
};

}  // namespace Quintara::Map

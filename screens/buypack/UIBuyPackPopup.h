#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace OstrelLocalization::UI {
class TextLocalize;
}

namespace Quintara::Campaign {
class IMapCampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::BuyPack {

class BuyPackPopupSceneArguments;

// The popup in which the player buys a locked package of a map campaign with coins: the
// package's name, icon, level count and price. Buying spends the price (a coin flight to the buy
// button), thanks the player and opens the package's level selection; too few coins open the shop
// over it.
class UIBuyPackPopup : public Popups::PopupBaseGraphics {
public:
    static constexpr const char* DescriptionLocaleKey = "PopupBuyPackDescriptionLocaleKey";

    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> packNameTextLocalize;
    // Takes the package's level count as its one value.
    Engine::Ref<OstrelLocalization::UI::TextLocalize> packDescTextLocalize;
    Engine::Ref<Engine::Image> packIcon;
    Engine::Ref<Engine::Button> buyButton;
    Engine::Ref<Engine::Text> priceText;

    static void Open(std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider,
                     std::shared_ptr<Campaign::IMapCampaignProgression> campaignProgression,
                     std::function<void()> onClose);

    void OnClickClose() { ClosePopup(); }
    void OnClickBuyPack();
    const std::shared_ptr<BuyPackPopupSceneArguments>& SceneArgs() const { return sceneArgs_; }

protected:
    // Once every label of the scene has woken, so that the values given stay.
    void Start() override;

private:
    void UpdateUI();
    // `spent` is false when the package was bought before: nothing flies then.
    void OnBuyPack(bool spent);
    void NotEnoughSC();
    void CloseAndOpenPack();

    std::shared_ptr<BuyPackPopupSceneArguments> sceneArgs_;
    Engine::Subscription closeClick_;
    Engine::Subscription buyClick_;
};

}  // namespace Quintara::BuyPack

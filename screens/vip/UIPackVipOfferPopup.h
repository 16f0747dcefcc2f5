#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace OstrelLocalization::UI {
class TextLocalize;
}

namespace Quintara::Content {
class PackageConfig;
}

namespace Quintara::Economy::Vip {
class IPackVipOfferService;
class PackVipOfferPopupSceneArguments;
struct PackVipBundle;
}  // namespace Quintara::Economy::Vip

namespace Quintara::Vip {

// The pack-VIP offer popup: the main package and the bundle with their levels, icons and store
// prices, each with its buy button, and the way to VIP. A purchase opens the success popup and then
// the classic map with the packages just bought.
class UIPackVipOfferPopup : public Popups::PopupBaseGraphics {
public:
    Engine::Ref<Engine::Button> CloseButton;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> MainPackTitle, MainPackLevels;
    Engine::Ref<Engine::Button> BuyMainPackButton;
    Engine::Ref<Engine::Text> MainPackPrice;
    Engine::Ref<Engine::Image> MainPackIcon;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> PackBundleLevels;
    Engine::Ref<Engine::Button> BuyPackBundleButton;
    Engine::Ref<Engine::Text> BundlePackPrice;
    // The bundle's icons: copies of the template image under its parent, one per package.
    Engine::Ref<Engine::Image> BundleIconTemplate;
    Engine::Ref<Engine::Button> BecomeVipButton;
    std::shared_ptr<Economy::Vip::PackVipOfferPopupSceneArguments> sceneArgs;

    static void Open(std::shared_ptr<Economy::Vip::IPackVipOfferService> service, std::function<void()> onClose);

    void OnClickClose() { ClosePopup(); }
    void OnClickBuyMainPack();
    void OnClickBuyPackBundle();
    void OnClickBecomeVip();
    const std::vector<Engine::Ref<Engine::Image>>& BundleIcons() const { return bundleIcons_; }

protected:
    void Start() override;

private:
    void UpdateUI();
    void OnBuyPack(bool succeeded, const std::shared_ptr<const Content::PackageConfig>& packConfig);
    void OnBuyPackBundle(bool succeeded, const std::shared_ptr<const Economy::Vip::PackVipBundle>& bundle);

    std::vector<Engine::Ref<Engine::Image>> bundleIcons_;
    std::vector<Engine::Subscription> clicks_;
};

}  // namespace Quintara::Vip

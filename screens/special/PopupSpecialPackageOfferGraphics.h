#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Campaign {
class SpecialCampaignPackageOffer;
}

namespace Quintara::Special {

class PopupSpecialPackageOfferArgs;
class SpecialCampaignBlockOffer;

// The offer card of one seasonal package offer on its own, as a popup. It closes on its close
// button and when the card asks (after the Become-VIP button); opened without arguments it shows
// its card unfilled.
class PopupSpecialPackageOfferGraphics : public Popups::PopupBaseGraphics {
public:
    // Scene-supplied.
    Engine::Ref<SpecialCampaignBlockOffer> specialCampaignView;
    Engine::Ref<Engine::Button> CloseButton;

    static void OpenPopup(std::shared_ptr<Campaign::SpecialCampaignPackageOffer> offer, std::function<void()> onClose);

    const std::shared_ptr<PopupSpecialPackageOfferArgs>& Args() const { return args; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<PopupSpecialPackageOfferArgs> args;
    Engine::Subscription closeClick_, closeRequest_;
};

}  // namespace Quintara::Special

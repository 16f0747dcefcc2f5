#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/store/IIAPManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/util/Event.h"
#include "screens/special/SpecialCampaignBlock.h"

namespace OstrelLocalization::UI {
class TextLocalize;
}
namespace Quintara::Campaign {
class ISpecialCampaignProgression;
class SpecialCampaignPackageOffer;
}  // namespace Quintara::Campaign
namespace Quintara::Economy::Vip {
class IVipService;
}

namespace Quintara::Special {

// The card of a time-limited store offer of a seasonal package: its title, picture and level
// count, its price (both prices for a VIP player, the regular one otherwise), a countdown to the
// end of the offer, the buy button and, for a player who is not VIP, the way to the VIP popup.
// A greyed card (not interactable) turns its buttons off and shows its disabled text. Main thread.
class SpecialCampaignBlockOffer : public SpecialCampaignBlock {
public:
    static constexpr const char* DefaultTimerFormat = "{0}d {1:00}:{2:00}:{3:00}";

    // Scene-supplied.
    std::shared_ptr<Campaign::SpecialCampaignPackageOffer> OfferInfo;
    Engine::Ref<Engine::GameObject> VipDiscountTag;  // not used
    Engine::Ref<Engine::Text> TimerText;
    std::string TimerFormat = DefaultTimerFormat;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> PackTitle;
    Engine::Ref<Engine::Image> PackImage;
    // Takes the package's level count as its one value.
    Engine::Ref<OstrelLocalization::UI::TextLocalize> PackDescriptionLocalize;
    // The grey look of a greyed card: every grayable image shows its own colour's brightness in
    // grey, tinted by this (its own colour comes back when the card is interactable again).
    Engine::Color GrayscaleMaterial = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    std::vector<Engine::Ref<Engine::Image>> grayableImages;
    Engine::Ref<Engine::GameObject> ContentText;
    Engine::Ref<Engine::GameObject> DisabledText;
    Engine::Ref<Engine::Button> BuyButton;
    Engine::Ref<Engine::Button> BecomeVipButton;
    Engine::Ref<Engine::Text> PriceAsVip;
    Engine::Ref<Engine::Text> PriceText;

    // Raised after the Become-VIP button opened the VIP popup (an offer popup closes itself on it).
    KVKit::Event<> OnRequestClose;

    void SetOffer(std::shared_ptr<Campaign::SpecialCampaignPackageOffer> offer);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    void ToggleInteractable() { SetInteractable(!interactable); }

    void OnClickBuyPack();
    void OnClickBecomeVip();
    void OnPackBought(bool succeeded, std::shared_ptr<Campaign::SpecialCampaignPackageOffer> offer,
                      Economy::IAPFailureReason reason);

    // The editor tool's work: every image under the card becomes grayable.
    void CollectGrayableImages();

    // The countdown's text of a remaining time in whole seconds: days, hours, minutes, seconds
    // into a composite format whose places are {n} or {n:00}.
    static std::string FormatRemaining(const std::string& format, std::int64_t seconds);
    // The whole seconds left of the offer (its last second counts as 0); 0 without an offer.
    std::int64_t RemainingSeconds() const;
    bool IsCountdownRunning() const { return static_cast<bool>(updateTimerRoutine); }

protected:
    void OnDestroy() override;

private:
    void RefreshView();
    // Writes the countdown once; false once the offer has ended.
    bool UpdateTimer();
    Engine::Routine UpdateTimerRoutine();

    std::shared_ptr<Campaign::ISpecialCampaignProgression> specialCampaignProgression;
    std::shared_ptr<Economy::Vip::IVipService> vipService;
    bool isViewInitialized = false;
    Engine::RoutineHandle updateTimerRoutine;
    bool interactable = true;
    std::vector<Engine::Color> ownColours_;
    Engine::Subscription buyClick_, vipClick_;
};

}  // namespace Quintara::Special

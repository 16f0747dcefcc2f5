#pragma once
#include <functional>
#include <memory>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Campaign {
class SpecialCampaignPackageOffer;
}

namespace Quintara::Special {

// What the offer popup is opened with: the offer its card shows and what runs when it closes.
class PopupSpecialPackageOfferArgs : public SceneManagement::SceneArguments {
public:
    std::shared_ptr<Campaign::SpecialCampaignPackageOffer> Offer;
    std::function<void()> OnClose;
};

}  // namespace Quintara::Special

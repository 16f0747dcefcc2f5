#pragma once
#include <memory>

#include "screens/menubar/UIMainMenuButton.h"

namespace Quintara::Campaign {
class ISpecialCampaignProgression;
}

namespace Quintara::MenuBar {

// The special campaign's button: locked with the stars it needs until the campaign opens, with an
// offer badge on its first showings while an offer is on, until the button is first used.
class UISpecialMenuButton : public UIMainMenuButton {
public:
    // True at process start; the first use of the button clears it for the rest of the run.
    static bool showCTAOnce;

    void UpdateUI() override;
    void OnMenuButtonClick() override;

    bool IsCampaignAvailable() const { return isCampaignAvailable; }
    bool IsOfferActive() const { return isOfferActive; }

protected:
    void Start() override;

private:
    void LoadCampaignStatus();

    std::shared_ptr<Campaign::ISpecialCampaignProgression> specialCampaignProgression;
    bool isCampaignAvailable = false;
    bool isOfferActive = false;
};

}  // namespace Quintara::MenuBar

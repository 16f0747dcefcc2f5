#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Survey {

// The thanks for an answered survey: its coins are paid when the popup closes, however it closes.
class SurveyRewardsGraphics : public Popups::PopupBaseGraphics {
public:
    // Scene-supplied: a label whose text is a format with {0} for the amount.
    Engine::Ref<Engine::Text> rewardText;
    Engine::Ref<Engine::Button> closeButton;

    std::int32_t Amount() const { return amount; }
    void RewardCoins();

protected:
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine FormatNextFrame();

    std::int32_t amount = 0;
    Engine::Subscription closeClick_;
};

}  // namespace Quintara::Survey

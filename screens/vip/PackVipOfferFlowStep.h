#pragma once
#include <functional>

#include "screens/map/MapLandingFlow.h"

namespace Quintara::Vip {

// The pack-VIP offer as a map landing step: the delegate tries to start and show the offer; when it
// did not, the step is finished at once, otherwise the offer popup finishes it when it closes.
class PackVipOfferFlowStep : public Map::ILandingFlowStep {
public:
    using TryShow = std::function<bool(std::function<void()> callback)>;
    explicit PackVipOfferFlowStep(TryShow tryShow) : TryShowPackVipOffer(std::move(tryShow)) {}
    void StartStep(std::function<void()> onStepFinished) override {
        if (!TryShowPackVipOffer || !TryShowPackVipOffer(onStepFinished))
            if (onStepFinished) onStepFinished();
    }

    TryShow TryShowPackVipOffer;
};

}  // namespace Quintara::Vip

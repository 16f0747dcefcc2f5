#pragma once
#include <functional>

#include "screens/map/MapLandingFlow.h"

namespace Quintara::Vip {

// A map's landing step that shows the lifetime VIP offer's popup at most once per run of the app:
// a running offer, or one that is due and starts now. It finishes when the popup closes, or at
// once when there is nothing to show (no offer model, shown already, neither running nor due).
class VipLifetimeOfferLandingStep : public Map::ILandingFlowStep {
public:
    void StartStep(std::function<void()> onStepFinished) override;
    // Opens the offer's popup with `callback` as its close callback and counts it as shown.
    void ShowPopup(std::function<void()> callback);

    static inline bool HasShownOnce = false;
};

}  // namespace Quintara::Vip

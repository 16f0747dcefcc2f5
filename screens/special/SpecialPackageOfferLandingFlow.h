#pragma once
#include <functional>

#include "screens/map/MapLandingFlow.h"

namespace Quintara::Special {

// A map's landing step that opens the offer popup of the first running, unbought seasonal offer,
// once per run of the app; it finishes when that popup closes, or at once when none opens.
class SpecialPackageOfferLandingFlow : public Map::ILandingFlowStep {
public:
    void StartStep(std::function<void()> onStepFinished) override;

    // Whether a step has looked for an offer in this run of the app.
    static bool HasRun() { return !firstRun; }
    static void ResetForTesting() { firstRun = true; }

private:
    static inline bool firstRun = true;
};

}  // namespace Quintara::Special

#pragma once
#include <functional>

#include "screens/map/MapLandingFlow.h"

namespace Quintara::Survey {

// A map's landing step that offers the first available survey once per run of the app; it
// finishes when the survey's road ends, or at once when none is offered.
class SurveyLandingStep : public Map::ILandingFlowStep {
public:
    void StartStep(std::function<void()> onStepFinished) override;
    static void ResetForTesting() { opened = false; }

private:
    static inline bool opened = false;
};

}  // namespace Quintara::Survey

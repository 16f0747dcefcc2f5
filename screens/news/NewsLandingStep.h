#pragma once
#include <functional>

#include "screens/map/MapLandingFlow.h"

namespace Quintara::News {

// The map's landing step that opens the news screen by itself, at most once per run of the app
// and only while an announcement waits; otherwise it is finished at once. The step is finished
// when the screen closes.
class NewsLandingStep : public Map::ILandingFlowStep {
public:
    void StartStep(std::function<void()> onStepFinished) override;

    // Forgets that the screen was opened in this run (tests).
    static void ResetForTesting() { openedThisRun_ = false; }

private:
    static inline bool openedThisRun_ = false;
};

}  // namespace Quintara::News

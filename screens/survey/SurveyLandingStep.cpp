/*
 * Passes the step's finish callback to the survey popup, or calls it directly when no popup is
 * opened.
 */
#include "screens/survey/SurveyLandingStep.h"

#include "screens/survey/ISurveyController.h"
#include "startup/services/GameServices.h"

namespace Quintara::Survey {

void SurveyLandingStep::StartStep(std::function<void()> onStepFinished) {
    auto controller = ServiceLocator::GameServices::GetService<ISurveyController>();
    if (controller && !opened) {
        if (auto survey = controller->GetFirstAvailableSurvey()) {
            // Set only once a survey is found, so a landing without one does not use up the offer.
            opened = true;
            controller->OpenSurveyPopup(*survey, onStepFinished);
            return;
        }
    }
    if (onStepFinished) onStepFinished();
}

}  // namespace Quintara::Survey

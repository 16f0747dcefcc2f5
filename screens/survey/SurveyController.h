#pragma once
#include "screens/survey/ISurveyController.h"

namespace Quintara::Survey {

// The surveys of "SurveyRemoteConfig" (read at each question), offered by the classic campaign's
// stars and remembered as done in CompletedSurveyDao rows. Main thread only.
class SurveyController : public ISurveyController {
public:
    std::vector<SurveyInfo> GetAvailableSurveys() override;
    std::optional<SurveyInfo> GetFirstAvailableSurvey() override;
    void MarkSurveyAsDone(const SurveyInfo& survey) override;
    void OpenSurveyPopup(const SurveyInfo& survey, std::function<void()> onClose) override;
    void Dispose() {}

    // No completed row and the classic stars within the range (both ends included); false
    // without a classic campaign.
    static bool IsSurveyAvailable(const SurveyInfo& survey);
};

}  // namespace Quintara::Survey

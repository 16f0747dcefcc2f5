#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "screens/survey/SurveyInfo.h"

namespace Quintara::Survey {

// The survey service: which surveys the player may take now, their completion and their popup.
class ISurveyController {
public:
    virtual ~ISurveyController() = default;
    // The surveys of the remote list, in order, that have no completed row and whose star range
    // holds the classic campaign's stars.
    virtual std::vector<SurveyInfo> GetAvailableSurveys() = 0;
    virtual std::optional<SurveyInfo> GetFirstAvailableSurvey() = 0;
    virtual void MarkSurveyAsDone(const SurveyInfo& survey) = 0;
    // Loads the survey popup additively; onClose runs once when the survey's road ends.
    virtual void OpenSurveyPopup(const SurveyInfo& survey, std::function<void()> onClose) = 0;
};

}  // namespace Quintara::Survey

#pragma once
#include "screens/survey/ISurveyCompletionCheck.h"

namespace Quintara::Survey {

// The default word on a survey when no survey host is registered to ask: the page reaching the
// exact completion address (PopupSurveyGraphics::FinalUrl) is the answer, so it confirms at once.
class FinalAddressCompletionCheck : public ISurveyCompletionCheck {
public:
    void ConfirmCompletion(const std::string& surveyId, const std::string& userId,
                           std::function<void(bool confirmed)> onAnswer) override;
};

}  // namespace Quintara::Survey

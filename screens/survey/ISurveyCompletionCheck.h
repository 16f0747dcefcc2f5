#pragma once
#include <functional>
#include <string>

namespace Quintara::Survey {

// The survey host's word on a survey: whether the user answered it. Reaching the page after the
// survey proves nothing by itself (any page can link there), so the reward waits for this
// answer. Registered in the service locator by whoever hosts the surveys; without it no survey
// is ever counted as answered.
class ISurveyCompletionCheck {
public:
    virtual ~ISurveyCompletionCheck() = default;
    // Calls back once, on the main thread, with true only when the host confirms the answer.
    virtual void ConfirmCompletion(const std::string& surveyId, const std::string& userId,
                                   std::function<void(bool confirmed)> onAnswer) = 0;
};

}  // namespace Quintara::Survey

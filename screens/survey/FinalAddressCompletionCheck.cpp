#include "screens/survey/FinalAddressCompletionCheck.h"

namespace Quintara::Survey {

void FinalAddressCompletionCheck::ConfirmCompletion(const std::string&, const std::string&,
                                                    std::function<void(bool)> onAnswer) {
    // Asked only once the page started at the completion address itself.
    if (onAnswer) onAnswer(true);
}

}  // namespace Quintara::Survey

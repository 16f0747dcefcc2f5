#pragma once
#include <functional>
#include <map>
#include <string>

#include "screens/popups/FailedActionType.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Popups {

// Opens the failure notice: the failure, the text keys it shows, and what runs when it closes.
class FailedActionSceneArguments : public SceneManagement::SceneArguments {
public:
    FailedActionSceneArguments();

    FailedActionType failedActionType = FailedActionType::Purchase;
    std::function<void()> OnClose;

    const std::string& Message() const { return messages_.at(failedActionType); }
    const std::string& Title() const { return titles_.at(failedActionType); }
    const std::string& ButtonText() const { return buttons_.at(failedActionType); }

private:
    std::map<FailedActionType, std::string> messages_;
    std::map<FailedActionType, std::string> titles_;
    std::map<FailedActionType, std::string> buttons_;
};

}  // namespace Quintara::Popups

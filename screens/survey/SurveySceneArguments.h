#pragma once
#include <cstdint>
#include <functional>

#include "screens/survey/SurveyInfo.h"
#include "startup/scenes/SceneArguments.h"
#include "startup/signals/Signal.h"

namespace Quintara::Survey {

// What the survey popup is opened with.
class SurveySceneArgument : public SceneManagement::SceneArguments {
public:
    Survey::SurveyInfo SurveyInfo;
    std::function<void()> OnClose;
};

// What the survey reward popup is opened with.
class SurveyRewardsSceneArgument : public SceneManagement::SceneArguments {
public:
    std::int32_t Coins = 0;
    std::function<void()> OnClose;
};

// A survey page was closed: with its completion confirmed (Successful) or not.
class SurveyCompletedSignal : public GameSignals::Signal {
public:
    explicit SurveyCompletedSignal(bool successful) : Successful(successful) {}
    bool Successful = false;
};

}  // namespace Quintara::Survey

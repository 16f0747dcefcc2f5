#pragma once
#include <map>
#include <string>

namespace Quintara::Tutorial {

// The onboarding's step numbering over the guided levels: each level's steps follow those of the
// levels before it, 1 to 54 over the five levels.
class GuidedTutorialConfig {
public:
    static constexpr const char* TutorialId = "onboarding";
    static constexpr int TutorialVersion = 2;
    static constexpr const char* StepNameFormat = "Level {0} - {1}";
    static constexpr const char* StepCompletedEvent = "tutorial_step_completed";
    static constexpr const char* SkipTutorialEvent = "skip_tutorial";

    // Level number to the number of steps its script marks.
    static const std::map<int, int>& StepsPerTutorialLevel();
    // 100 x (all steps) - 100: the "step_number" of the last step of the onboarding.
    static int LastStepIndex();
    // The number of the last step of the onboarding (54).
    static int LastStepNumber();

    // The global step number of step partStep (counted from 1) of a level: partStep plus the steps
    // of every level before it. A level below 1, or a missing level below the one asked for,
    // throws ArgumentOutOfRangeException.
    static int CalculateCurrentStepNumber(int tutorialLevel, int partStep);
    // StepNameFormat filled with the level and partStep - 1.
    static std::string GetStepName(int tutorialLevel, int partStep);
    // Whether the global step number is the last of the onboarding.
    static bool IsLastStep(int stepNumber);
};

}  // namespace Quintara::Tutorial

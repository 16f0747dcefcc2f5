/*
 * Turns a level and its local step into one running number by adding up the step counts of the
 * levels before it. The per-level table is the single source, so the totals follow when a count
 * changes.
 */
#include "tutorial/guided/GuidedTutorialConfig.h"

#include <numeric>

#include "framework/errors/ArgumentOutOfRangeException.h"

namespace Quintara::Tutorial {

const std::map<int, int>& GuidedTutorialConfig::StepsPerTutorialLevel() {
    // Each count must equal the number of MarkStepCompletion calls in that level's script, or the
    // later levels' numbers shift.
    static const std::map<int, int> steps = {{1, 17}, {2, 11}, {3, 13}, {4, 5}, {5, 8}};
    return steps;
}

int GuidedTutorialConfig::LastStepNumber() {
    const auto& steps = StepsPerTutorialLevel();
    return std::accumulate(steps.begin(), steps.end(), 0,
                           [](int sum, const auto& entry) { return sum + entry.second; });
}

// With 54 steps this is 5400 - 100 = 5300.
int GuidedTutorialConfig::LastStepIndex() { return 100 * LastStepNumber() - 100; }

int GuidedTutorialConfig::CalculateCurrentStepNumber(int tutorialLevel, int partStep) {
    if (tutorialLevel < 1) throw KVKit::ArgumentOutOfRangeException("tutorialLevel");
    const auto& steps = StepsPerTutorialLevel();
    int before = 0;
    for (int level = 1; level < tutorialLevel; ++level) {
        auto it = steps.find(level);
        if (it == steps.end()) throw KVKit::ArgumentOutOfRangeException("tutorialLevel");
        // Level 3, step 2 gives 17 + 11 + 2 = 30.
        before += it->second;
    }
    return before + partStep;
}

std::string GuidedTutorialConfig::GetStepName(int tutorialLevel, int partStep) {
    std::string name = StepNameFormat;
    auto fill = [&name](const std::string& slot, const std::string& value) {
        if (auto at = name.find(slot); at != std::string::npos) name.replace(at, slot.size(), value);
    };
    fill("{0}", std::to_string(tutorialLevel));
    // The name counts from 0: level 1, step 1 becomes "Level 1 - 0".
    fill("{1}", std::to_string(partStep - 1));
    return name;
}

bool GuidedTutorialConfig::IsLastStep(int stepNumber) {
    // Step n is sent as n x 100; LastStepIndex is the last step's (n - 1) x 100.
    return 100 * stepNumber - 100 == LastStepIndex();
}

}  // namespace Quintara::Tutorial

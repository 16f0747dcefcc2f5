#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/errors/ArgumentOutOfRangeException.h"
#include "tutorial/guided/GuidedTutorialConfig.h"

namespace {

using Quintara::Tutorial::GuidedTutorialConfig;

// Every step of the five guided levels, in play order, numbers the onboarding 1 to 54 without a
// gap, names each with its level and its place in the level from 0, and only the very last one
// is the onboarding's last.
TEST(GuidedTutorialConfig, TheFiveLevelsNumberTheStepsOneToFiftyFourAndOnlyTheLastIsLast) {
    struct Row {
        int level, steps, first, last;
    };
    const std::vector<Row> table = {{1, 17, 1, 17}, {2, 11, 18, 28}, {3, 13, 29, 41}, {4, 5, 42, 46}, {5, 8, 47, 54}};
    int expected = 1;
    for (const auto& row : table) {
        ASSERT_EQ(GuidedTutorialConfig::StepsPerTutorialLevel().at(row.level), row.steps) << row.level;
        for (int step = 1; step <= row.steps; ++step, ++expected) {
            const int n = GuidedTutorialConfig::CalculateCurrentStepNumber(row.level, step);
            EXPECT_EQ(n, expected) << "level " << row.level << " step " << step;
            EXPECT_EQ(GuidedTutorialConfig::GetStepName(row.level, step),
                      "Level " + std::to_string(row.level) + " - " + std::to_string(step - 1));
            EXPECT_EQ(GuidedTutorialConfig::IsLastStep(n), n == 54) << n;
        }
        EXPECT_EQ(GuidedTutorialConfig::CalculateCurrentStepNumber(row.level, 1), row.first);
        EXPECT_EQ(GuidedTutorialConfig::CalculateCurrentStepNumber(row.level, row.steps), row.last);
    }
    EXPECT_EQ(expected, 55);
    EXPECT_EQ(GuidedTutorialConfig::LastStepIndex(), 5300);
    EXPECT_EQ(GuidedTutorialConfig::StepsPerTutorialLevel().count(6), 0u);
}

// The intersections level (6) counts after all five; nothing counts below level 1 or past a
// level with no entry below the one asked for.
TEST(GuidedTutorialConfig, LevelSixCountsAfterTheFiveAndUnknownLevelsAreRefused) {
    EXPECT_EQ(GuidedTutorialConfig::CalculateCurrentStepNumber(6, 0), 54);
    EXPECT_EQ(GuidedTutorialConfig::CalculateCurrentStepNumber(2, 1) * 100, 1800);
    EXPECT_EQ(GuidedTutorialConfig::GetStepName(2, 1), "Level 2 - 0");
    EXPECT_EQ(GuidedTutorialConfig::CalculateCurrentStepNumber(1, 0), 0);  // a skip before any mark
    for (int level : {0, -1, 7, 12})
        EXPECT_THROW(GuidedTutorialConfig::CalculateCurrentStepNumber(level, 1), KVKit::ArgumentOutOfRangeException)
            << level;
}

}  // namespace

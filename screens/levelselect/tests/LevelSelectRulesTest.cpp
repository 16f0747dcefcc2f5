/*
 * Checks the level-select rules as plain functions, with no scene or runtime set up. The first
 * test runs whole packages through Tiles, which finds the first uncompleted index once, asks for
 * each level's availability against it and returns the list to compare with the expected one. The
 * second test pins down the exact texts, from record times to title keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/levelselect/LevelSelectRules.h"

namespace {

using Quintara::LevelSelect::LevelAvailability;
using Quintara::LevelSelect::LevelSelectRules;
using LA = LevelAvailability;

// The tiles of a package from its levels' completion, in order.
std::vector<LA> Tiles(const std::vector<bool>& completed) {
    const int first = LevelSelectRules::FirstUncompletedIndex(completed);
    std::vector<LA> tiles;
    for (size_t i = 0; i < completed.size(); ++i)
        tiles.push_back(LevelSelectRules::Availability(completed[i], static_cast<int>(i), first));
    return tiles;
}

// One completion pattern and its expected tiles; both lists have the same length, and the name
// labels a failure.
struct TileCase {
    const char* name;
    std::vector<bool> completed;
    std::vector<LA> tiles;
};

TEST(LevelSelectRules, TheFirstUncompletedLevelIsPlayableAndTheOthersNotCompletedAreLocked) {
    const std::vector<TileCase> cases = {
        {"fresh package", {false, false, false, false}, {LA::Available, LA::Locked, LA::Locked, LA::Locked}},
        {"in order", {true, true, false, false}, {LA::Completed, LA::Completed, LA::Available, LA::Locked}},
        // The first, second and fourth done: the third stays playable, never locked for ever.
        {"out of order", {true, true, false, true}, {LA::Completed, LA::Completed, LA::Available, LA::Completed}},
        {"only a later one", {false, false, true, false}, {LA::Available, LA::Locked, LA::Completed, LA::Locked}},
        {"all done", {true, true, true}, {LA::Completed, LA::Completed, LA::Completed}},
        {"no levels", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tiles(c.completed), c.tiles) << c.name;
}

TEST(LevelSelectRules, TileTextsPadTheNumberAndCountRecordMinutesPastTheHour) {
    struct Case {
        bool hasRecord;
        int seconds;
        const char* text;
    };
    // Minutes are not folded into hours: 3725 seconds is 62 minutes (3720) and 5 seconds, hence
    // 62:05. Without a record the seconds are ignored, and a negative time reads as zero.
    for (const auto& c : std::vector<Case>{{true, 3725, "62:05"},
                                           {true, 59, "00:59"},
                                           {true, 600, "10:00"},
                                           {false, 0, "00:00"},
                                           {false, 3725, "00:00"},
                                           {true, -5, "00:00"}})
        EXPECT_EQ(LevelSelectRules::RecordTimeText(c.hasRecord, c.seconds), c.text) << c.seconds;
    // The argument is a zero-based index, so 0 shows as 01; two digits are a minimum width, and
    // 119 still gives all of 120.
    EXPECT_EQ(LevelSelectRules::LevelNumberText(0), "01");
    EXPECT_EQ(LevelSelectRules::LevelNumberText(9), "10");
    EXPECT_EQ(LevelSelectRules::LevelNumberText(119), "120");
    EXPECT_EQ(LevelSelectRules::BoardSizeText(15, 10), "15x10");
    EXPECT_EQ(LevelSelectRules::ProgressText(3, 12), "3/12");
    EXPECT_EQ(LevelSelectRules::LevelTitleKey("levelId_12"), "12LevelNameLocaleKey");
}

}  // namespace

/*
 * Checks the display rules behind the level's HUD: the timer text, the life icons, the level
 * number and the tool bar. Each test walks a table of inputs with their expected results and calls
 * HudRules directly with plain values, so no scene, board or service has to exist. The rows sit
 * mostly at the borders of a rule, where a changed comparison would show first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "puzzle/hud/HudRules.h"

namespace {

using namespace Quintara::Nonogram;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(HudRules, TimerShowsMinutesAndSecondsAndHoursPastAnHour) {
    struct Case {
        milliseconds elapsed;
        const char* text;
    };
    // 3599 s still has two fields and 3600 s gets a third. The hour itself is not padded, so one
    // hour gives "1:" and ten give "10:", and a negative time reads as zero.
    const std::vector<Case> cases = {
        {milliseconds(0), "00:00"},
        {milliseconds(999), "00:00"},  // whole seconds, never rounded up
        {seconds(65), "01:05"},
        {seconds(59 * 60 + 59), "59:59"},
        {seconds(60 * 60), "1:00:00"},  // not "00:00" again
        {seconds(3600 + 2 * 60 + 3), "1:02:03"},
        {seconds(10 * 3600 + 59), "10:00:59"},
        {milliseconds(-5000), "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(HudRules::TimerText(c.elapsed), c.text) << c.elapsed.count() << " ms";
}

TEST(HudRules, LifeIconIsFullWhileItsLifeIsLeft) {
    struct Case {
        int maxHealth, health;
        std::vector<bool> icons;
    };
    // One entry per possible life, where entry i is true while i < health: with 2 of 3, entries 0
    // and 1 are true and entry 2 is false. Health below zero looks like zero, and no lives at all
    // give an empty list.
    const std::vector<Case> cases = {
        {3, 3, {true, true, true}},    {3, 2, {true, true, false}},    {3, 1, {true, false, false}},
        {3, 0, {false, false, false}}, {3, -1, {false, false, false}}, {0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.maxHealth));
        EXPECT_EQ(HudRules::LifeIcons(c.maxHealth, c.health), c.icons);
    }
}

TEST(HudRules, LevelNumberHasAtLeastTwoDigits) {
    struct Case {
        std::string id;
        std::optional<int> index;
        const char* shown;  // when there is an index
    };
    // The id counts from one and the index from zero, so "levelId_7" gives 6 and is shown as "07"
    // again. Number 0 has no index, and 99999999 is refused although it would fit a 32-bit int.
    const std::vector<Case> cases = {
        {"levelId_7", 6, "07"},          {"levelId_1", 0, "01"},
        {"levelId_12", 11, "12"},        {"levelId_105", 104, "105"},
        {"levelId_0", std::nullopt, ""}, {"levelId_play", std::nullopt, ""},
        {"", std::nullopt, ""},          {"levelId_99999999", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto index = HudRules::LevelIndexFromId(c.id);
        EXPECT_EQ(index, c.index);
        // An id without a number gives no index, and reading an empty optional would be undefined.
        if (index) {
            EXPECT_EQ(HudRules::LevelNumberText(*index), c.shown);
        }
    }
}

TEST(HudRules, ToolBarHighlightsTheSelectedToolAndTheEraseModeHasNeitherCrossNorUndo) {
    using Tool = NonogramToolButtons;
    using Mode = NonogramGameMode;
    struct Case {
        Tool selected;
        Mode mode;
        // The first two say which tool is highlighted, the other three what is visible.
        bool pencil, cross, crossVisible, undoVisible, backing;
    };
    const std::vector<Case> cases = {
        {Tool::Pencil, Mode::Default, true, false, true, true, true},
        {Tool::Cross, Mode::Default, false, true, true, true, true},
        {Tool::Pencil, Mode::Erase, true, false, false, false, false},
        {Tool::Cross, Mode::Erase, true, false, false, false, false},  // no cross to show as selected
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.selected)) + "/" + std::to_string(static_cast<int>(c.mode)));
        const auto bar = HudRules::ToolBarState(c.selected, c.mode);
        EXPECT_EQ(bar.pencilSelected, c.pencil);
        EXPECT_EQ(bar.crossSelected, c.cross);
        EXPECT_EQ(bar.crossVisible, c.crossVisible);
        EXPECT_EQ(bar.undoVisible, c.undoVisible);
        EXPECT_EQ(bar.backingVisible, c.backing);
    }
}

}  // namespace
